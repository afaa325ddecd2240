<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="fr_FR">
<context>
    <name>AboutWindow</name>
    <message>
        <source>About Veldrimax</source>
        <translation>À propos de Veldrimax</translation>
    </message>
    <message>
        <source>ABOUT_TEXT</source>
        <comment>text of about window</comment>
        <translation>&lt;h2&gt;Veldrimax&lt;/h2&gt;&lt;p&gt;Un éditeur de bureau pour les modèles 3D des unités de jeux de stratégie en temps réel.&lt;/p&gt;&lt;p&gt;Ouvrez des modèles d'unités au format natif VLX ou importez-les depuis des fichiers S3O, OBJ, 3DS, ASC et 3DO ; regardez-les dans la vue OpenGL ; réorganisez leur arbre de pièces ; modifiez les surfaces, les textures, les coordonnées de texture et les programmes GLSL ; animez les pièces ; puis enregistrez-les en VLX ou exportez-les en OBJ et S3O.&lt;/p&gt;&lt;p&gt;Réalisé avec Qt, Lua et zlib.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
</context>
<context>
    <name>Animation</name>
    <message>
        <source>Animation</source>
        <translation>Animation</translation>
    </message>
</context>
<context>
    <name>GeometryGraph</name>
    <message>
        <source>Geometry Graph</source>
        <translation>Graphe géométrique</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Veldrimax - Help</source>
        <translation>Veldrimax - Aide</translation>
    </message>
    <message>
        <source>help/en/index.html</source>
        <translation>help/fr/index.html</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Veldrimax meshs(*.vlx)</source>
        <translation>Maillages Veldrimax(*.vlx)</translation>
    </message>
    <message>
        <source>open</source>
        <translation>ouvrir</translation>
    </message>
    <message>
        <source>Veldrimax meshs(*.vlx);;ASCII file(*.asc);;Spring Model(*.s3o);;ORVA object(*.3do);;3D Studio model(*.3ds);;OBJ model(*.obj);;all files(*.*)</source>
        <translation>Maillages Veldrimax(*.vlx);;Fichier ASCII(*.asc);;Modèle Spring(*.s3o);;Objet ORVA(*.3do);;Modèle 3D Studio(*.3ds);;Modèle OBJ(*.obj);;tous les fichiers(*.*)</translation>
    </message>
    <message>
        <source>mesh loaded</source>
        <translation>maillage chargé</translation>
    </message>
    <message>
        <source>Spring Model Loader error</source>
        <translation>Erreur du chargeur de modèles Spring</translation>
    </message>
    <message>
        <source>save</source>
        <translation>enregistrer</translation>
    </message>
    <message>
        <source>save as</source>
        <translation>enregistrer sous</translation>
    </message>
    <message>
        <source>mesh saved</source>
        <translation>maillage enregistré</translation>
    </message>
    <message>
        <source>Export to OBJ</source>
        <translation>Exporter en OBJ</translation>
    </message>
    <message>
        <source>OBJ model(*.obj)</source>
        <translation>Modèle OBJ(*.obj)</translation>
    </message>
    <message>
        <source>Export to S3O</source>
        <translation>Exporter en S3O</translation>
    </message>
    <message>
        <source>Spring model(*.s3o)</source>
        <translation>Modèle Spring(*.s3o)</translation>
    </message>
    <message>
        <source>3DS export not implemented yet</source>
        <translation>L'export 3DS n'est pas encore disponible</translation>
    </message>
    <message>
        <source>mesh export succesful</source>
        <translation>export du maillage réussi</translation>
    </message>
    <message>
        <source>Veldrimax started</source>
        <translation>Veldrimax démarré</translation>
    </message>
    <message>
        <source>Veldrimax</source>
        <translation>Veldrimax</translation>
    </message>
    <message>
        <source>English</source>
        <translation>anglais</translation>
    </message>
    <message>
        <source>French</source>
        <translation>français</translation>
    </message>
    <message>
        <source>Language set to </source>
        <translation>Langue choisie : </translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>The program has to be restarted</source>
        <translation>Le programme doit être redémarré</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>À propos de Qt</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>E&amp;xport</source>
        <translation>E&amp;xporter</translation>
    </message>
    <message>
        <source>OBJ</source>
        <translation>OBJ</translation>
    </message>
    <message>
        <source>3DS</source>
        <translation>3DS</translation>
    </message>
    <message>
        <source>S3O</source>
        <translation>S3O</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Edit mode</source>
        <translation>Mode &amp;édition</translation>
    </message>
    <message>
        <source>&amp;View mode</source>
        <translation>Mode &amp;visualisation</translation>
    </message>
    <message>
        <source>&amp;Animation mode</source>
        <translation>Mode &amp;animation</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Show selection</source>
        <translation>&amp;Montrer la sélection</translation>
    </message>
    <message>
        <source>&amp;Hide selection</source>
        <translation>&amp;Cacher la sélection</translation>
    </message>
    <message>
        <source>&amp;Interface</source>
        <translation>&amp;Interface</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Langue</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;Anglais</translation>
    </message>
    <message>
        <source>&amp;French</source>
        <translation>&amp;Français</translation>
    </message>
    <message>
        <source>&amp;Windows</source>
        <translation>&amp;Fenêtres</translation>
    </message>
    <message>
        <source>&amp;Geometry graph</source>
        <translation>&amp;Graphe géométrique</translation>
    </message>
    <message>
        <source>&amp;Texture viewer</source>
        <translation>&amp;Visionneuse de textures</translation>
    </message>
    <message>
        <source>&amp;Surface properties</source>
        <translation>Propriétés de &amp;surface</translation>
    </message>
    <message>
        <source>&amp;Toolbox</source>
        <translation>&amp;Boîte à outils</translation>
    </message>
    <message>
        <source>&amp;Animation</source>
        <translation>&amp;Animation</translation>
    </message>
    <message>
        <source>&amp;Model</source>
        <translation>&amp;Modèle</translation>
    </message>
    <message>
        <source>&amp;Create</source>
        <translation>&amp;Créer</translation>
    </message>
    <message>
        <source>&amp;Cone</source>
        <translation>&amp;Cône</translation>
    </message>
    <message>
        <source>&amp;Cube</source>
        <translation>C&amp;ube</translation>
    </message>
    <message>
        <source>&amp;Cylinder</source>
        <translation>C&amp;ylindre</translation>
    </message>
    <message>
        <source>&amp;Sphere</source>
        <translation>&amp;Sphère</translation>
    </message>
    <message>
        <source>&amp;Torus</source>
        <translation>&amp;Tore</translation>
    </message>
    <message>
        <source>&amp;Empty</source>
        <translation>&amp;Vide</translation>
    </message>
    <message>
        <source>&amp;Transform</source>
        <translation>&amp;Transformer</translation>
    </message>
    <message>
        <source>&amp;Mirror X</source>
        <translation>&amp;Miroir X</translation>
    </message>
    <message>
        <source>&amp;Mirror Y</source>
        <translation>M&amp;iroir Y</translation>
    </message>
    <message>
        <source>&amp;Mirror Z</source>
        <translation>Mi&amp;roir Z</translation>
    </message>
    <message>
        <source>&amp;Flip X&lt;&gt;Y</source>
        <translation>&amp;Permuter X&lt;&gt;Y</translation>
    </message>
    <message>
        <source>&amp;Flip Y&lt;&gt;Z</source>
        <translation>P&amp;ermuter Y&lt;&gt;Z</translation>
    </message>
    <message>
        <source>&amp;Flip X&lt;&gt;Z</source>
        <translation>Pe&amp;rmuter X&lt;&gt;Z</translation>
    </message>
    <message>
        <source>&amp;Scale</source>
        <translation>É&amp;chelle</translation>
    </message>
    <message>
        <source>&amp;Geometry</source>
        <translation>&amp;Géométrie</translation>
    </message>
    <message>
        <source>&amp;Split components</source>
        <translation>&amp;Séparer les composantes</translation>
    </message>
    <message>
        <source>&amp;Merge all</source>
        <translation>&amp;Tout fusionner</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>&amp;About Qt</source>
        <translation>À propos de &amp;Qt</translation>
    </message>
</context>
<context>
    <name>Mesh</name>
    <message>
        <source>not supported yet</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>ShaderEditor</name>
    <message>
        <source>Shader editor</source>
        <translation>Éditeur de shaders</translation>
    </message>
</context>
<context>
    <name>SurfaceProperties</name>
    <message>
        <source>Surface properties</source>
        <translation>Propriétés de surface</translation>
    </message>
</context>
<context>
    <name>TextureViewer</name>
    <message>
        <source>Texture viewer</source>
        <translation>Visionneuse de textures</translation>
    </message>
</context>
<context>
    <name>ToolBox</name>
    <message>
        <source>toolbox</source>
        <translation>boîte à outils</translation>
    </message>
</context>
</TS>