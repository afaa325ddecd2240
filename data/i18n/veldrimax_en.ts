<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en_GB">
<context>
    <name>CobFile</name>
    <message>
        <source>%1 is too short for a compiled unit script.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 is not a compiled unit script of a known version.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1: the unit script's counts are out of range.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1: the unit script's code lies outside the file.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1: a table of the unit script lies outside the file.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1: a name of the unit script lies outside the file.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1: a function of the unit script starts outside its code.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 is too large for a unit script.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 is not a unit script of the game.</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>AboutWindow</name>
    <message>
        <source>About Veldrimax</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>ABOUT_TEXT</source>
        <comment>text of about window</comment>
        <translation>&lt;h2&gt;Veldrimax&lt;/h2&gt;&lt;p&gt;A desktop editor for the 3D models of units in real-time-strategy games.&lt;/p&gt;&lt;p&gt;Open unit models in the native VLX format or import them from S3O, OBJ, 3DS, ASC and 3DO files; look at them in the OpenGL viewport; rearrange their tree of parts; edit surfaces, textures, texture coordinates and GLSL programs; animate the parts; then save them as VLX or export them to OBJ and S3O.&lt;/p&gt;&lt;p&gt;Built with Qt, Lua and zlib.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>ok</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>Animation</name>
    <message>
        <source>Animation</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>default animation</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>scripting</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>rotation :</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>periodic :</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>sinus :</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>angle0 X :</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>angle0 Y :</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>angle0 Z :</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>angle1 X :</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>angle1 Y :</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>angle1 Z :</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>w :</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>translation :</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>position0 X :</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>position0 Y :</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>position0 Z :</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>position1 X :</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>position1 Y :</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>position1 Z :</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Lua editor</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>edit the default animation</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>game script</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>GeometryGraph</name>
    <message>
        <source>Geometry Graph</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Parts</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>ID</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Merge</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Object name</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>enter new name</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Merging error</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Could not merge selected objects. You must select objects with the same parent</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>delete part</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>rename part</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>merge parts</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>move parts in the tree</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Shown in the view</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Show &amp;all</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Hidden in the view: click to show</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Shown in the view: click to hide</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>Gfx</name>
    <message>
        <source>Editing mode</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Viewing mode</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Animation mode</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Veldrimax - Help</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>help/en/index.html</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>LuaEditor</name>
    <message>
        <source>&amp;Code</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Console</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;save program</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;load program</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;load template</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Build</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Start</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Step</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Lua editor</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>building Lua code</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>done</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>all files(*.*);;Lua programs(*.lua)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>save Lua progam as</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>load Lua progam</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Error opening file</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Error: could not read file %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Are you sure?</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Load the template? If not saved, current code will be lost.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Error: could not open file %1 for writing</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Veldrimax meshs(*.vlx)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>open</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>ASCII file(*.asc)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Spring Model(*.s3o)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>ORVA object(*.3do)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>3D Studio model(*.3ds)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>all files(*.*)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>mesh loaded</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Spring Model Loader error</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>save</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>save as</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>mesh saved</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Export to OBJ</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>OBJ model(*.obj)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Export to S3O</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Spring model(*.s3o)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>3DS export not implemented yet</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>mesh export succesful</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Veldrimax started</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Veldrimax</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>English</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>French</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Language set to </source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The program has to be restarted</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>About Qt</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Save as</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>E&amp;xport</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>OBJ</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>3DS</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>S3O</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Edit mode</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;View mode</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Animation mode</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>E&amp;dit mode</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Vie&amp;w mode</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>A&amp;nimation mode</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Show selection</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Hide selection</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Frame model</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Interface</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Language</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;English</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;French</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Windows</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Geometry graph</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Texture viewer</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Surface properties</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>T&amp;oolbox</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Animation</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Model</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Create</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Cone</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>C&amp;ube</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>C&amp;ylinder</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Sphere</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Torus</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Empty</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Transform</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Mirror &amp;X</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Mirror &amp;Y</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Mirror &amp;Z</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Flip X&lt;&gt;Y</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>F&amp;lip Y&lt;&gt;Z</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Fl&amp;ip X&lt;&gt;Z</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Scale</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Geometry</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Split components</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Merge all</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Index</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The shape is too large to be built</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cube size</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cube size:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Sphere radius</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Sphere radius:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Sphere horizontal resolution</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Sphere horizontal resolution:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Sphere vertical resolution</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Sphere vertical resolution:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cylinder radius</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cylinder radius:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cylinder height</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cylinder height:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cylinder details</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cylinder details:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cylinder capped ?</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cone radius</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cone radius:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cone height</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cone height:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cone details</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cone details:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cone capped ?</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Torus big radius</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Torus big radius:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Torus small radius</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Torus small radius:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Torus big resolution</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Torus resolution of big circle:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Torus small resolution</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Torus resolution of small circle:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Scale</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Enter scale factor:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the new model</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>new model</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>open %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Only model files can be dropped here</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>split components</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>merge all</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 no longer exists</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>move origin</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>move part</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>create cube</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>create sphere</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>create cylinder</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>create cone</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>create torus</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>create empty</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>mirror X</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>mirror Y</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>mirror Z</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>flip X&lt;&gt;Y</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>flip Y&lt;&gt;Z</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>flip X&lt;&gt;Z</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>scale</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>All model files</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Ctrl+&amp;Z is Undo</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>grid: %1 units</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>parts: %1, vertices: %2, triangles: %3, textures: %4</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Wireframe</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Grid</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Background colour...</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Background colour</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>T&amp;eam colour...</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Team colour</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>So&amp;lid</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Wireframe o&amp;ver solid</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>script: %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Open game script</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Game unit scripts (*.cob *.lua);;All files (*)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Open game &amp;script...</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Write the piece tree for the S3O tools (o NAME,ox=,oy=,oz=,p=PARENT)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>model properties</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Properties...</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Unit sphere and midpoint</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>Mesh</name>
    <message>
        <source>a texture of part %1 could not be compressed</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Could not read "%1": %2.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>"%1" was not opened: this program reads no model format with that extension.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the data ends in the middle of a part</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>a part holds a negative count</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>a part names a vertex it does not have</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>a texture record cannot be read</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>its textures would take more than %1 MiB of memory</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the textures take %1 MiB, more than the %2 MiB a file may hold</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>parts are nested more than %1 deep</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the model data</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Only part of %1 was loaded: %2.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>number %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the name of part %1 is longer than %2 characters</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>part %1 has %2 vertices, more than %3</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>part %1 has %2 indices to write, more than %3</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>part %1 has an index (%2) beyond its %3 vertices</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>part %1 has %2 textures, more than %3</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>texture %1 of part %2 is %3 x %4 pixels, more than %5 on a side</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>part %1 is nested more than %2 deep</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Nothing was written: %1.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The model could not be written: %1.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>"%1" was not saved: %2.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the name does not end in ".vlx"</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>3DO data</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 does not exist.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1: File is corrupt or in wrong format</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 holds no object.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 is damaged at byte %2; the parts read before it are kept.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 has faces that name missing vertices; they were left out.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 is damaged; the pieces and faces that could not be read were left out.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The textures of %1 do not fit in one texture of %2 x %2 pixels; its faces show their palette colours.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>"%1" is not a regular file.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>"%1" is not an OBJ file: none of its lines is a vertex, face or object statement.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Could not read all of "%1": %2.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>"%1": %2 faces were left out because they name vertices or texture coordinates that the file does not have.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>"%1" is a file of the current model; the export would overwrite it. Choose another name.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Could not write "%1": %2.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>File could not be open for reading</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>"%1" is not a file that can be read.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>File doesn't exist</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>File is corrupt or in wrong format</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The model is too large for an S3O file</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The parts are nested more than %1 deep, which an S3O file cannot hold</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>texture written to %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the textures of %1 were left out: in an S3O file every part draws with the root's textures</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>textures not found: %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The extra data at the end of %1 is damaged: the model was loaded without it.</source>
    </message>
    <message>
        <source>the character "%1" (U+%2) on line %3</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the vertex program of part %1 holds %2, which the file's Latin-1 text cannot hold</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the fragment program of part %1 holds %2, which the file's Latin-1 text cannot hold</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>Work in progress</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>ambient occlusion baked</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>no ambient occlusion: this part has no texture coordinates</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>no ambient occlusion: this part has no whole triangle</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>ambient occlusion cancelled</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>no ambient occlusion: the graphics driver could not render it</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>QDockWidget</name>
    <message>
        <source>toolbox</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>ShaderEditor</name>
    <message>
        <source>Shader editor</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;save vertex program</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;load vertex program</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;save fragment program</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;load fragment program</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Build</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Vertex program</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Fragment program</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Output</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>load vertex progam</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>all files(*.*);;vertex programs(*.vert)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>save vertex progam as</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>load fragment progam</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>all files(*.*);;fragment programs(*.frag)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>save fragment progam as</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Error opening file</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Error: could not read file %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>edit the program</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>build the program</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Build succeeded</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Error: could not open file %1 for writing</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>SurfaceProperties</name>
    <message>
        <source>Surface properties</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>red</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>green</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>blue</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>alpha</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>object color:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>reflection color:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Blended</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>GLSL</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Gouraud</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Lighted</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Player Color</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Reflective</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Textured</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Share textures</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Shader</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Textures:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Load</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;basic UV</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;spherical UV</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;auto UV</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;merge vertices</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;ambient occlusion</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>&amp;flip</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Load texture</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>texture images(*.png *.jpg *.jpeg *.tga *.dds *.bmp)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>all files(*.*);;jpeg images(*.jpg);;png images(*.png)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Could not read the texture file %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Save texture as</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Could not save the texture to %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Texture width</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Enter texture width:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Texture height</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Enter texture height:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Precision</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Enter required precision (1-1024)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>edit the surface</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>share textures</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>load texture</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>new texture</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>flip texture</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>delete texture</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>move texture</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>texture coordinates</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>merge vertices</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>ambient occlusion</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>TextureViewer</name>
    <message>
        <source>Texture viewer</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>ToolBox</name>
    <message>
        <source>Scale X</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Scale Y</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Scale Z</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Scale radial X</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Scale radial Y</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Scale radial Z</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Scale</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Shape</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>RecentFiles</name>
    <message>
        <source>Clear list</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>ProgramSave</name>
    <message>
        <source>Program not saved</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Nothing was saved: a program file holds Latin-1 text only, and %1 is not Latin-1.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Error opening file</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Error: could not open file %1 for writing</source>
    </message>
</context>
<context>
    <name>GameScriptPage</name>
    <message>
        <source>from the front</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>from behind</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>from the left</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>from the right</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Mark the shot's pieces and emit points</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>One frame</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Restart</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1×</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Walk</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Activate</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Deactivate</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Build</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Heading of the aim in degrees (to the left is positive)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Pitch of the aim in degrees (up is positive)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Aim</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Aims the first weapon, again every half second while held</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Fire</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Heading</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Pitch</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Hit</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Severity of the death: the damage in per cent of the unit's health</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Kill</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Arguments separated by commas: &lt;D&gt; for D degrees, [L] for L elmos, a plain number as the script takes it</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Call</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Other callin</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Arguments</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>"%1" is not an argument: give a number, &lt;degrees&gt; or [elmos].</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 returned %2</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The model's parts changed: the script starts again.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>frame %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Killed returned wreck level %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>aim from</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>muzzle</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>ModelProperties</name>
    <message>
        <source>Model properties</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The unit's size as a game takes it, in S3O file units (twice the editor's): the sphere it is hit and selected with, about its midpoint, and its height.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Radius</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Height</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Midpoint x</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Midpoint y</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Midpoint z</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Compute from geometry</source>
    </message>
</context>
<context>
    <name>PartProperties</name>
    <message>
        <source>vertices: %1, triangles: %2, textures: %3</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>move part</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Offset:</source>
        <translation type="unfinished" />
    </message>
</context>
</TS>