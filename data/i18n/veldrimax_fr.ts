<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="fr_FR">
<context>
    <name>CobFile</name>
    <message>
        <source>%1 is too short for a compiled unit script.</source>
        <translation>%1 est trop court pour un script d'unité compilé.</translation>
    </message>
    <message>
        <source>%1 is not a compiled unit script of a known version.</source>
        <translation>%1 n'est pas un script d'unité compilé d'une version connue.</translation>
    </message>
    <message>
        <source>%1: the unit script's counts are out of range.</source>
        <translation>%1 : les nombres du script d'unité sont hors limites.</translation>
    </message>
    <message>
        <source>%1: the unit script's code lies outside the file.</source>
        <translation>%1 : le code du script d'unité sort du fichier.</translation>
    </message>
    <message>
        <source>%1: a table of the unit script lies outside the file.</source>
        <translation>%1 : une table du script d'unité sort du fichier.</translation>
    </message>
    <message>
        <source>%1: a name of the unit script lies outside the file.</source>
        <translation>%1 : un nom du script d'unité sort du fichier.</translation>
    </message>
    <message>
        <source>%1: a function of the unit script starts outside its code.</source>
        <translation>%1 : une fonction du script d'unité commence hors de son code.</translation>
    </message>
    <message>
        <source>%1 is too large for a unit script.</source>
        <translation>%1 est trop gros pour un script d'unité.</translation>
    </message>
    <message>
        <source>%1 is not a unit script of the game.</source>
        <translation>%1 n'est pas un script d'unité du jeu.</translation>
    </message>
</context>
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
    <message>
        <source>default animation</source>
        <translation>animation par défaut</translation>
    </message>
    <message>
        <source>scripting</source>
        <translation>script</translation>
    </message>
    <message>
        <source>rotation :</source>
        <translation>rotation :</translation>
    </message>
    <message>
        <source>periodic :</source>
        <translation>périodique :</translation>
    </message>
    <message>
        <source>sinus :</source>
        <translation>sinus :</translation>
    </message>
    <message>
        <source>angle0 X :</source>
        <translation>angle0 X :</translation>
    </message>
    <message>
        <source>angle0 Y :</source>
        <translation>angle0 Y :</translation>
    </message>
    <message>
        <source>angle0 Z :</source>
        <translation>angle0 Z :</translation>
    </message>
    <message>
        <source>angle1 X :</source>
        <translation>angle1 X :</translation>
    </message>
    <message>
        <source>angle1 Y :</source>
        <translation>angle1 Y :</translation>
    </message>
    <message>
        <source>angle1 Z :</source>
        <translation>angle1 Z :</translation>
    </message>
    <message>
        <source>w :</source>
        <translation>w :</translation>
    </message>
    <message>
        <source>translation :</source>
        <translation>translation :</translation>
    </message>
    <message>
        <source>position0 X :</source>
        <translation>position0 X :</translation>
    </message>
    <message>
        <source>position0 Y :</source>
        <translation>position0 Y :</translation>
    </message>
    <message>
        <source>position0 Z :</source>
        <translation>position0 Z :</translation>
    </message>
    <message>
        <source>position1 X :</source>
        <translation>position1 X :</translation>
    </message>
    <message>
        <source>position1 Y :</source>
        <translation>position1 Y :</translation>
    </message>
    <message>
        <source>position1 Z :</source>
        <translation>position1 Z :</translation>
    </message>
    <message>
        <source>Lua editor</source>
        <translation>Éditeur Lua</translation>
    </message>
    <message>
        <source>edit the default animation</source>
        <translation>modification de l'animation par défaut</translation>
    </message>
    <message>
        <source>game script</source>
        <translation>script du jeu</translation>
    </message>
</context>
<context>
    <name>GeometryGraph</name>
    <message>
        <source>Geometry Graph</source>
        <translation>Graphe géométrique</translation>
    </message>
    <message>
        <source>Parts</source>
        <translation>Pièces</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Renommer</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>&amp;Merge</source>
        <translation>&amp;Fusionner</translation>
    </message>
    <message>
        <source>Object name</source>
        <translation>Nom de l'objet</translation>
    </message>
    <message>
        <source>enter new name</source>
        <translation>entrez le nouveau nom</translation>
    </message>
    <message>
        <source>Merging error</source>
        <translation>Erreur de fusion</translation>
    </message>
    <message>
        <source>Could not merge selected objects. You must select objects with the same parent</source>
        <translation>Impossible de fusionner les objets sélectionnés. Vous devez sélectionner des objets ayant le même parent</translation>
    </message>
    <message>
        <source>delete part</source>
        <translation>suppression de la pièce</translation>
    </message>
    <message>
        <source>rename part</source>
        <translation>renommage de la pièce</translation>
    </message>
    <message>
        <source>merge parts</source>
        <translation>fusion des pièces</translation>
    </message>
    <message>
        <source>move parts in the tree</source>
        <translation>déplacement de pièces dans l'arbre</translation>
    </message>
    <message>
        <source>Shown in the view</source>
        <translation>Affichée dans la vue</translation>
    </message>
    <message>
        <source>Show &amp;all</source>
        <translation>Tout &amp;afficher</translation>
    </message>
    <message>
        <source>Hidden in the view: click to show</source>
        <translation>Cachée dans la vue : cliquez pour l'afficher</translation>
    </message>
    <message>
        <source>Shown in the view: click to hide</source>
        <translation>Affichée dans la vue : cliquez pour la cacher</translation>
    </message>
</context>
<context>
    <name>Gfx</name>
    <message>
        <source>Editing mode</source>
        <translation>Mode édition</translation>
    </message>
    <message>
        <source>Viewing mode</source>
        <translation>Mode visualisation</translation>
    </message>
    <message>
        <source>Animation mode</source>
        <translation>Mode animation</translation>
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
    <name>LuaEditor</name>
    <message>
        <source>&amp;Code</source>
        <translation>&amp;Code</translation>
    </message>
    <message>
        <source>&amp;Console</source>
        <translation>C&amp;onsole</translation>
    </message>
    <message>
        <source>&amp;save program</source>
        <translation>&amp;enregistrer le programme</translation>
    </message>
    <message>
        <source>&amp;load program</source>
        <translation>&amp;charger un programme</translation>
    </message>
    <message>
        <source>&amp;load template</source>
        <translation>charger le &amp;gabarit de script</translation>
    </message>
    <message>
        <source>&amp;Build</source>
        <translation>&amp;Compiler</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Démarrer</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Arrêter</translation>
    </message>
    <message>
        <source>&amp;Step</source>
        <translation>&amp;Pas</translation>
    </message>
    <message>
        <source>Lua editor</source>
        <translation>Éditeur Lua</translation>
    </message>
    <message>
        <source>building Lua code</source>
        <translation>compilation du code Lua</translation>
    </message>
    <message>
        <source>done</source>
        <translation>terminé</translation>
    </message>
    <message>
        <source>all files(*.*);;Lua programs(*.lua)</source>
        <translation>tous les fichiers(*.*);;programmes Lua(*.lua)</translation>
    </message>
    <message>
        <source>save Lua progam as</source>
        <translation>enregistrer le programme Lua sous</translation>
    </message>
    <message>
        <source>load Lua progam</source>
        <translation>charger un programme Lua</translation>
    </message>
    <message>
        <source>Error opening file</source>
        <translation>Erreur à l'ouverture du fichier</translation>
    </message>
    <message>
        <source>Error: could not read file %1</source>
        <translation>Erreur : impossible de lire le fichier %1</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>Êtes-vous sûr ?</translation>
    </message>
    <message>
        <source>Load the template? If not saved, current code will be lost.</source>
        <translation>Charger le modèle ? Le code actuel sera perdu s'il n'a pas été enregistré.</translation>
    </message>
    <message>
        <source>Error: could not open file %1 for writing</source>
        <translation>Erreur : impossible d'ouvrir le fichier %1 en écriture</translation>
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
        <source>ASCII file(*.asc)</source>
        <translation>Fichier ASCII(*.asc)</translation>
    </message>
    <message>
        <source>Spring Model(*.s3o)</source>
        <translation>Modèle Spring(*.s3o)</translation>
    </message>
    <message>
        <source>ORVA object(*.3do)</source>
        <translation>Objet ORVA(*.3do)</translation>
    </message>
    <message>
        <source>3D Studio model(*.3ds)</source>
        <translation>Modèle 3D Studio(*.3ds)</translation>
    </message>
    <message>
        <source>all files(*.*)</source>
        <translation>tous les fichiers(*.*)</translation>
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
        <source>E&amp;dit mode</source>
        <translation>Mode édi&amp;tion</translation>
    </message>
    <message>
        <source>Vie&amp;w mode</source>
        <translation>Mode &amp;visualisation</translation>
    </message>
    <message>
        <source>A&amp;nimation mode</source>
        <translation>Mode a&amp;nimation</translation>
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
        <source>&amp;Frame model</source>
        <translation>Ca&amp;drer le modèle</translation>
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
        <source>T&amp;oolbox</source>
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
        <source>C&amp;ube</source>
        <translation>C&amp;ube</translation>
    </message>
    <message>
        <source>C&amp;ylinder</source>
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
        <source>Mirror &amp;X</source>
        <translation>Miroir &amp;X</translation>
    </message>
    <message>
        <source>Mirror &amp;Y</source>
        <translation>Miroir &amp;Y</translation>
    </message>
    <message>
        <source>Mirror &amp;Z</source>
        <translation>Miroir &amp;Z</translation>
    </message>
    <message>
        <source>&amp;Flip X&lt;&gt;Y</source>
        <translation>&amp;Permuter X&lt;&gt;Y</translation>
    </message>
    <message>
        <source>F&amp;lip Y&lt;&gt;Z</source>
        <translation>P&amp;ermuter Y&lt;&gt;Z</translation>
    </message>
    <message>
        <source>Fl&amp;ip X&lt;&gt;Z</source>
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
        <translation>Aid&amp;e</translation>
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
        <source>About &amp;Qt</source>
        <translation>À propos de &amp;Qt</translation>
    </message>
    <message>
        <source>The shape is too large to be built</source>
        <translation>La forme est trop grande pour être construite</translation>
    </message>
    <message>
        <source>Cube size</source>
        <translation>Taille du cube</translation>
    </message>
    <message>
        <source>Cube size:</source>
        <translation>Taille du cube :</translation>
    </message>
    <message>
        <source>Sphere radius</source>
        <translation>Rayon de la sphère</translation>
    </message>
    <message>
        <source>Sphere radius:</source>
        <translation>Rayon de la sphère :</translation>
    </message>
    <message>
        <source>Sphere horizontal resolution</source>
        <translation>Résolution horizontale de la sphère</translation>
    </message>
    <message>
        <source>Sphere horizontal resolution:</source>
        <translation>Résolution horizontale de la sphère :</translation>
    </message>
    <message>
        <source>Sphere vertical resolution</source>
        <translation>Résolution verticale de la sphère</translation>
    </message>
    <message>
        <source>Sphere vertical resolution:</source>
        <translation>Résolution verticale de la sphère :</translation>
    </message>
    <message>
        <source>Cylinder radius</source>
        <translation>Rayon du cylindre</translation>
    </message>
    <message>
        <source>Cylinder radius:</source>
        <translation>Rayon du cylindre :</translation>
    </message>
    <message>
        <source>Cylinder height</source>
        <translation>Hauteur du cylindre</translation>
    </message>
    <message>
        <source>Cylinder height:</source>
        <translation>Hauteur du cylindre :</translation>
    </message>
    <message>
        <source>Cylinder details</source>
        <translation>Détails du cylindre</translation>
    </message>
    <message>
        <source>Cylinder details:</source>
        <translation>Détails du cylindre :</translation>
    </message>
    <message>
        <source>Cylinder capped ?</source>
        <translation>Cylindre fermé ?</translation>
    </message>
    <message>
        <source>Cone radius</source>
        <translation>Rayon du cône</translation>
    </message>
    <message>
        <source>Cone radius:</source>
        <translation>Rayon du cône :</translation>
    </message>
    <message>
        <source>Cone height</source>
        <translation>Hauteur du cône</translation>
    </message>
    <message>
        <source>Cone height:</source>
        <translation>Hauteur du cône :</translation>
    </message>
    <message>
        <source>Cone details</source>
        <translation>Détails du cône</translation>
    </message>
    <message>
        <source>Cone details:</source>
        <translation>Détails du cône :</translation>
    </message>
    <message>
        <source>Cone capped ?</source>
        <translation>Cône fermé ?</translation>
    </message>
    <message>
        <source>Torus big radius</source>
        <translation>Grand rayon du tore</translation>
    </message>
    <message>
        <source>Torus big radius:</source>
        <translation>Grand rayon du tore :</translation>
    </message>
    <message>
        <source>Torus small radius</source>
        <translation>Petit rayon du tore</translation>
    </message>
    <message>
        <source>Torus small radius:</source>
        <translation>Petit rayon du tore :</translation>
    </message>
    <message>
        <source>Torus big resolution</source>
        <translation>Résolution du grand cercle du tore</translation>
    </message>
    <message>
        <source>Torus resolution of big circle:</source>
        <translation>Résolution du grand cercle du tore :</translation>
    </message>
    <message>
        <source>Torus small resolution</source>
        <translation>Résolution du petit cercle du tore</translation>
    </message>
    <message>
        <source>Torus resolution of small circle:</source>
        <translation>Résolution du petit cercle du tore :</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>Enter scale factor:</source>
        <translation>Entrez le facteur d'échelle :</translation>
    </message>
    <message>
        <source>the new model</source>
        <translation>le nouveau modèle</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>Enregistrer les modifications de %1 ?</translation>
    </message>
    <message>
        <source>new model</source>
        <translation>nouveau modèle</translation>
    </message>
    <message>
        <source>open %1</source>
        <translation>ouverture de %1</translation>
    </message>
    <message>
        <source>Only model files can be dropped here</source>
        <translation>Seuls des fichiers de modèle peuvent être déposés ici</translation>
    </message>
    <message>
        <source>split components</source>
        <translation>séparation des composantes</translation>
    </message>
    <message>
        <source>merge all</source>
        <translation>fusion de tout le modèle</translation>
    </message>
    <message>
        <source>%1 no longer exists</source>
        <translation>%1 n'existe plus</translation>
    </message>
    <message>
        <source>move origin</source>
        <translation>déplacement de l'origine</translation>
    </message>
    <message>
        <source>move part</source>
        <translation>déplacement de la pièce</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>Ann&amp;uler : %1</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>Ann&amp;uler</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Rétablir : %1</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>Ouvrir un fichier &amp;récent</translation>
    </message>
    <message>
        <source>create cube</source>
        <translation>création d'un cube</translation>
    </message>
    <message>
        <source>create sphere</source>
        <translation>création d'une sphère</translation>
    </message>
    <message>
        <source>create cylinder</source>
        <translation>création d'un cylindre</translation>
    </message>
    <message>
        <source>create cone</source>
        <translation>création d'un cône</translation>
    </message>
    <message>
        <source>create torus</source>
        <translation>création d'un tore</translation>
    </message>
    <message>
        <source>create empty</source>
        <translation>création d'une pièce vide</translation>
    </message>
    <message>
        <source>mirror X</source>
        <translation>miroir X</translation>
    </message>
    <message>
        <source>mirror Y</source>
        <translation>miroir Y</translation>
    </message>
    <message>
        <source>mirror Z</source>
        <translation>miroir Z</translation>
    </message>
    <message>
        <source>flip X&lt;&gt;Y</source>
        <translation>échange X&lt;&gt;Y</translation>
    </message>
    <message>
        <source>flip Y&lt;&gt;Z</source>
        <translation>échange Y&lt;&gt;Z</translation>
    </message>
    <message>
        <source>flip X&lt;&gt;Z</source>
        <translation>échange X&lt;&gt;Z</translation>
    </message>
    <message>
        <source>scale</source>
        <translation>mise à l'échelle</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Ne pas enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>All model files</source>
        <translation>Tous les fichiers de modèle</translation>
    </message>
    <message>
        <source>Ctrl+&amp;Z is Undo</source>
        <translation>Ctrl+&amp;Z annule</translation>
    </message>
    <message>
        <source>grid: %1 units</source>
        <translation>grille : %1 unités</translation>
    </message>
    <message>
        <source>parts: %1, vertices: %2, triangles: %3, textures: %4</source>
        <translation>pièces : %1, sommets : %2, triangles : %3, textures : %4</translation>
    </message>
    <message>
        <source>&amp;Wireframe</source>
        <translation>&amp;Fil de fer</translation>
    </message>
    <message>
        <source>&amp;Grid</source>
        <translation>&amp;Grille</translation>
    </message>
    <message>
        <source>&amp;Background colour...</source>
        <translation>Couleur du f&amp;ond...</translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation>Couleur du fond</translation>
    </message>
    <message>
        <source>T&amp;eam colour...</source>
        <translation>Couleur de l'é&amp;quipe...</translation>
    </message>
    <message>
        <source>Team colour</source>
        <translation>Couleur de l'équipe</translation>
    </message>
    <message>
        <source>So&amp;lid</source>
        <translation>&amp;Plein</translation>
    </message>
    <message>
        <source>Wireframe o&amp;ver solid</source>
        <translation>Fil de fer &amp;sur plein</translation>
    </message>
    <message>
        <source>script: %1</source>
        <translation>script : %1</translation>
    </message>
    <message>
        <source>Open game script</source>
        <translation>Ouvrir un script du jeu</translation>
    </message>
    <message>
        <source>Game unit scripts (*.cob *.lua);;All files (*)</source>
        <translation>Scripts d'unité du jeu (*.cob *.lua);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Open game &amp;script...</source>
        <translation>Ouvrir un &amp;script du jeu...</translation>
    </message>
    <message>
        <source>Write the piece tree for the S3O tools (o NAME,ox=,oy=,oz=,p=PARENT)</source>
        <translation>Écrire l'arbre des pièces pour les outils S3O (o NOM,ox=,oy=,oz=,p=PARENT)</translation>
    </message>
    <message>
        <source>model properties</source>
        <translation>propriétés du modèle</translation>
    </message>
    <message>
        <source>&amp;Properties...</source>
        <translation>&amp;Propriétés...</translation>
    </message>
    <message>
        <source>&amp;Unit sphere and midpoint</source>
        <translation>Sphère et point central de l'&amp;unité</translation>
    </message>
</context>
<context>
    <name>Mesh</name>
    <message>
        <source>a texture of part %1 could not be compressed</source>
        <translation>une texture de la pièce %1 n'a pas pu être compressée</translation>
    </message>
    <message>
        <source>Could not read "%1": %2.</source>
        <translation>Impossible de lire "%1" : %2.</translation>
    </message>
    <message>
        <source>"%1" was not opened: this program reads no model format with that extension.</source>
        <translation>"%1" n'a pas été ouvert : ce programme ne lit aucun format de modèle portant cette extension.</translation>
    </message>
    <message>
        <source>the data ends in the middle of a part</source>
        <translation>les données s'arrêtent au milieu d'une pièce</translation>
    </message>
    <message>
        <source>a part holds a negative count</source>
        <translation>une pièce contient un nombre négatif</translation>
    </message>
    <message>
        <source>a part names a vertex it does not have</source>
        <translation>une pièce désigne un sommet qu'elle n'a pas</translation>
    </message>
    <message>
        <source>a texture record cannot be read</source>
        <translation>un enregistrement de texture est illisible</translation>
    </message>
    <message>
        <source>its textures would take more than %1 MiB of memory</source>
        <translation>ses textures prendraient plus de %1 Mio de mémoire</translation>
    </message>
    <message>
        <source>the textures take %1 MiB, more than the %2 MiB a file may hold</source>
        <translation>les textures occupent %1 Mio, plus que les %2 Mio qu'un fichier peut contenir</translation>
    </message>
    <message>
        <source>parts are nested more than %1 deep</source>
        <translation>des pièces sont imbriquées sur plus de %1 niveaux</translation>
    </message>
    <message>
        <source>the model data</source>
        <translation>les données du modèle</translation>
    </message>
    <message>
        <source>Only part of %1 was loaded: %2.</source>
        <translation>%1 n'a été chargé qu'en partie : %2.</translation>
    </message>
    <message>
        <source>number %1</source>
        <translation>numéro %1</translation>
    </message>
    <message>
        <source>the name of part %1 is longer than %2 characters</source>
        <translation>le nom de la pièce %1 dépasse %2 caractères</translation>
    </message>
    <message>
        <source>part %1 has %2 vertices, more than %3</source>
        <translation>la pièce %1 a %2 sommets, plus de %3</translation>
    </message>
    <message>
        <source>part %1 has %2 indices to write, more than %3</source>
        <translation>la pièce %1 a %2 indices à écrire, plus de %3</translation>
    </message>
    <message>
        <source>part %1 has an index (%2) beyond its %3 vertices</source>
        <translation>la pièce %1 a un indice (%2) au-delà de ses %3 sommets</translation>
    </message>
    <message>
        <source>part %1 has %2 textures, more than %3</source>
        <translation>la pièce %1 a %2 textures, plus de %3</translation>
    </message>
    <message>
        <source>texture %1 of part %2 is %3 x %4 pixels, more than %5 on a side</source>
        <translation>la texture %1 de la pièce %2 mesure %3 x %4 pixels, plus de %5 de côté</translation>
    </message>
    <message>
        <source>part %1 is nested more than %2 deep</source>
        <translation>la pièce %1 est imbriquée sur plus de %2 niveaux</translation>
    </message>
    <message>
        <source>Nothing was written: %1.</source>
        <translation>Rien n'a été écrit : %1.</translation>
    </message>
    <message>
        <source>The model could not be written: %1.</source>
        <translation>Le modèle n'a pas pu être écrit : %1.</translation>
    </message>
    <message>
        <source>"%1" was not saved: %2.</source>
        <translation>"%1" n'a pas été enregistré : %2.</translation>
    </message>
    <message>
        <source>the name does not end in ".vlx"</source>
        <translation>le nom ne se termine pas par ".vlx"</translation>
    </message>
    <message>
        <source>3DO data</source>
        <translation>données 3DO</translation>
    </message>
    <message>
        <source>%1 does not exist.</source>
        <translation>%1 n'existe pas.</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>Impossible d'ouvrir %1 : %2</translation>
    </message>
    <message>
        <source>%1: File is corrupt or in wrong format</source>
        <translation>%1 : Fichier corrompu ou dans un mauvais format</translation>
    </message>
    <message>
        <source>%1 holds no object.</source>
        <translation>%1 ne contient aucun objet.</translation>
    </message>
    <message>
        <source>%1 is damaged at byte %2; the parts read before it are kept.</source>
        <translation>%1 est endommagé à l'octet %2 ; les parties lues avant sont conservées.</translation>
    </message>
    <message>
        <source>%1 has faces that name missing vertices; they were left out.</source>
        <translation>%1 a des faces qui nomment des sommets absents ; elles ont été laissées de côté.</translation>
    </message>
    <message>
        <source>%1 is damaged; the pieces and faces that could not be read were left out.</source>
        <translation>%1 est endommagé ; les pièces et les faces qui n'ont pas pu être lues ont été laissées de côté.</translation>
    </message>
    <message>
        <source>The textures of %1 do not fit in one texture of %2 x %2 pixels; its faces show their palette colours.</source>
        <translation>Les textures de %1 ne tiennent pas dans une texture de %2 x %2 pixels ; ses faces montrent leurs couleurs de palette.</translation>
    </message>
    <message>
        <source>"%1" is not a regular file.</source>
        <translation>"%1" n'est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>"%1" is not an OBJ file: none of its lines is a vertex, face or object statement.</source>
        <translation>"%1" n'est pas un fichier OBJ : aucune de ses lignes n'est une instruction de sommet, de face ou d'objet.</translation>
    </message>
    <message>
        <source>Could not read all of "%1": %2.</source>
        <translation>Impossible de lire "%1" en entier : %2.</translation>
    </message>
    <message>
        <source>"%1": %2 faces were left out because they name vertices or texture coordinates that the file does not have.</source>
        <translation>"%1" : %2 faces ont été omises, car elles désignent des sommets ou des coordonnées de texture que le fichier ne contient pas.</translation>
    </message>
    <message>
        <source>"%1" is a file of the current model; the export would overwrite it. Choose another name.</source>
        <translation>"%1" est un fichier du modèle actuel ; l'exportation l'écraserait. Choisissez un autre nom.</translation>
    </message>
    <message>
        <source>Could not write "%1": %2.</source>
        <translation>Impossible d'écrire "%1" : %2.</translation>
    </message>
    <message>
        <source>File could not be open for reading</source>
        <translation>Le fichier n'a pas pu être ouvert en lecture</translation>
    </message>
    <message>
        <source>"%1" is not a file that can be read.</source>
        <translation>« %1 » n'est pas un fichier lisible.</translation>
    </message>
    <message>
        <source>File doesn't exist</source>
        <translation>Le fichier n'existe pas</translation>
    </message>
    <message>
        <source>File is corrupt or in wrong format</source>
        <translation>Fichier corrompu ou dans un mauvais format</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossible d’écrire %1 : %2</translation>
    </message>
    <message>
        <source>The model is too large for an S3O file</source>
        <translation>Le modèle est trop grand pour un fichier S3O</translation>
    </message>
    <message>
        <source>The parts are nested more than %1 deep, which an S3O file cannot hold</source>
        <translation>Les pièces sont imbriquées sur plus de %1 niveaux, ce qu'un fichier S3O ne peut contenir</translation>
    </message>
    <message>
        <source>texture written to %1</source>
        <translation>texture écrite dans %1</translation>
    </message>
    <message>
        <source>the textures of %1 were left out: in an S3O file every part draws with the root's textures</source>
        <translation>les textures de %1 ont été laissées de côté : dans un fichier S3O, chaque pièce est dessinée avec les textures de la racine</translation>
    </message>
    <message>
        <source>textures not found: %1</source>
        <translation>textures introuvables : %1</translation>
    </message>
    <message>
        <source>The extra data at the end of %1 is damaged: the model was loaded without it.</source>
        <translation>Les données supplémentaires à la fin de %1 sont endommagées : le modèle a été chargé sans elles.</translation>
    </message>
    <message>
        <source>the character "%1" (U+%2) on line %3</source>
        <translation>le caractère « %1 » (U+%2) à la ligne %3</translation>
    </message>
    <message>
        <source>the vertex program of part %1 holds %2, which the file's Latin-1 text cannot hold</source>
        <translation>le programme de sommets de la pièce %1 contient %2, que le texte Latin-1 du fichier ne peut pas contenir</translation>
    </message>
    <message>
        <source>the fragment program of part %1 holds %2, which the file's Latin-1 text cannot hold</source>
        <translation>le programme de fragments de la pièce %1 contient %2, que le texte Latin-1 du fichier ne peut pas contenir</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>Work in progress</source>
        <translation>Travail en cours</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>ambient occlusion baked</source>
        <translation>occlusion ambiante calculée</translation>
    </message>
    <message>
        <source>no ambient occlusion: this part has no texture coordinates</source>
        <translation>pas d'occlusion ambiante : cette pièce n'a pas de coordonnées de texture</translation>
    </message>
    <message>
        <source>no ambient occlusion: this part has no whole triangle</source>
        <translation>pas d'occlusion ambiante : cette pièce n'a aucun triangle entier</translation>
    </message>
    <message>
        <source>ambient occlusion cancelled</source>
        <translation>occlusion ambiante annulée</translation>
    </message>
    <message>
        <source>no ambient occlusion: the graphics driver could not render it</source>
        <translation>pas d'occlusion ambiante : le pilote graphique n'a pas pu la calculer</translation>
    </message>
</context>
<context>
    <name>QDockWidget</name>
    <message>
        <source>toolbox</source>
        <translation>boîte à outils</translation>
    </message>
</context>
<context>
    <name>ShaderEditor</name>
    <message>
        <source>Shader editor</source>
        <translation>Éditeur de shaders</translation>
    </message>
    <message>
        <source>&amp;save vertex program</source>
        <translation>&amp;enregistrer le programme de sommets</translation>
    </message>
    <message>
        <source>&amp;load vertex program</source>
        <translation>&amp;charger un programme de sommets</translation>
    </message>
    <message>
        <source>&amp;save fragment program</source>
        <translation>&amp;enregistrer le programme de fragments</translation>
    </message>
    <message>
        <source>&amp;load fragment program</source>
        <translation>&amp;charger un programme de fragments</translation>
    </message>
    <message>
        <source>&amp;Build</source>
        <translation>&amp;Compiler</translation>
    </message>
    <message>
        <source>&amp;Vertex program</source>
        <translation>Programme de &amp;sommets</translation>
    </message>
    <message>
        <source>&amp;Fragment program</source>
        <translation>Programme de &amp;fragments</translation>
    </message>
    <message>
        <source>&amp;Output</source>
        <translation>S&amp;ortie</translation>
    </message>
    <message>
        <source>load vertex progam</source>
        <translation>charger un programme de sommets</translation>
    </message>
    <message>
        <source>all files(*.*);;vertex programs(*.vert)</source>
        <translation>tous les fichiers(*.*);;programmes de sommets(*.vert)</translation>
    </message>
    <message>
        <source>save vertex progam as</source>
        <translation>enregistrer le programme de sommets sous</translation>
    </message>
    <message>
        <source>load fragment progam</source>
        <translation>charger un programme de fragments</translation>
    </message>
    <message>
        <source>all files(*.*);;fragment programs(*.frag)</source>
        <translation>tous les fichiers(*.*);;programmes de fragments(*.frag)</translation>
    </message>
    <message>
        <source>save fragment progam as</source>
        <translation>enregistrer le programme de fragments sous</translation>
    </message>
    <message>
        <source>Error opening file</source>
        <translation>Erreur à l'ouverture du fichier</translation>
    </message>
    <message>
        <source>Error: could not read file %1</source>
        <translation>Erreur : impossible de lire le fichier %1</translation>
    </message>
    <message>
        <source>edit the program</source>
        <translation>modification du programme</translation>
    </message>
    <message>
        <source>build the program</source>
        <translation>construction du programme</translation>
    </message>
    <message>
        <source>Build succeeded</source>
        <translation>Construction réussie</translation>
    </message>
    <message>
        <source>Error: could not open file %1 for writing</source>
        <translation>Erreur : impossible d'ouvrir le fichier %1 en écriture</translation>
    </message>
</context>
<context>
    <name>SurfaceProperties</name>
    <message>
        <source>Surface properties</source>
        <translation>Propriétés de surface</translation>
    </message>
    <message>
        <source>red</source>
        <translation>rouge</translation>
    </message>
    <message>
        <source>green</source>
        <translation>vert</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>bleu</translation>
    </message>
    <message>
        <source>alpha</source>
        <translation>alpha</translation>
    </message>
    <message>
        <source>object color:</source>
        <translation>couleur de l'objet :</translation>
    </message>
    <message>
        <source>reflection color:</source>
        <translation>couleur de réflexion :</translation>
    </message>
    <message>
        <source>Blended</source>
        <translation>Mélangé</translation>
    </message>
    <message>
        <source>GLSL</source>
        <translation>GLSL</translation>
    </message>
    <message>
        <source>Gouraud</source>
        <translation>Gouraud</translation>
    </message>
    <message>
        <source>Lighted</source>
        <translation>Éclairé</translation>
    </message>
    <message>
        <source>Player Color</source>
        <translation>Couleur du joueur</translation>
    </message>
    <message>
        <source>Reflective</source>
        <translation>Réfléchissant</translation>
    </message>
    <message>
        <source>Textured</source>
        <translation>Texturé</translation>
    </message>
    <message>
        <source>Share textures</source>
        <translation>Partager les textures</translation>
    </message>
    <message>
        <source>Shader</source>
        <translation>Shader</translation>
    </message>
    <message>
        <source>Textures:</source>
        <translation>Textures :</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>&amp;Charger</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouvelle</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>&amp;basic UV</source>
        <translation>UV &amp;basiques</translation>
    </message>
    <message>
        <source>&amp;spherical UV</source>
        <translation>UV s&amp;phériques</translation>
    </message>
    <message>
        <source>&amp;auto UV</source>
        <translation>UV &amp;automatiques</translation>
    </message>
    <message>
        <source>&amp;merge vertices</source>
        <translation>&amp;fusionner les sommets</translation>
    </message>
    <message>
        <source>&amp;ambient occlusion</source>
        <translation>&amp;occlusion ambiante</translation>
    </message>
    <message>
        <source>&amp;flip</source>
        <translation>&amp;retourner</translation>
    </message>
    <message>
        <source>Load texture</source>
        <translation>Charger une texture</translation>
    </message>
    <message>
        <source>texture images(*.png *.jpg *.jpeg *.tga *.dds *.bmp)</source>
        <translation>images de texture(*.png *.jpg *.jpeg *.tga *.dds *.bmp)</translation>
    </message>
    <message>
        <source>all files(*.*);;jpeg images(*.jpg);;png images(*.png)</source>
        <translation>tous les fichiers(*.*);;images jpeg(*.jpg);;images png(*.png)</translation>
    </message>
    <message>
        <source>Could not read the texture file %1</source>
        <translation>Impossible de lire le fichier de texture %1</translation>
    </message>
    <message>
        <source>Save texture as</source>
        <translation>Enregistrer la texture sous</translation>
    </message>
    <message>
        <source>Could not save the texture to %1</source>
        <translation>Impossible d'enregistrer la texture dans %1</translation>
    </message>
    <message>
        <source>Texture width</source>
        <translation>Largeur de la texture</translation>
    </message>
    <message>
        <source>Enter texture width:</source>
        <translation>Entrez la largeur de la texture :</translation>
    </message>
    <message>
        <source>Texture height</source>
        <translation>Hauteur de la texture</translation>
    </message>
    <message>
        <source>Enter texture height:</source>
        <translation>Entrez la hauteur de la texture :</translation>
    </message>
    <message>
        <source>Precision</source>
        <translation>Précision</translation>
    </message>
    <message>
        <source>Enter required precision (1-1024)</source>
        <translation>Entrez la précision voulue (1-1024)</translation>
    </message>
    <message>
        <source>edit the surface</source>
        <translation>modification de la surface</translation>
    </message>
    <message>
        <source>share textures</source>
        <translation>partage des textures</translation>
    </message>
    <message>
        <source>load texture</source>
        <translation>chargement d'une texture</translation>
    </message>
    <message>
        <source>new texture</source>
        <translation>nouvelle texture</translation>
    </message>
    <message>
        <source>flip texture</source>
        <translation>retournement de la texture</translation>
    </message>
    <message>
        <source>delete texture</source>
        <translation>suppression de la texture</translation>
    </message>
    <message>
        <source>move texture</source>
        <translation>déplacement de la texture</translation>
    </message>
    <message>
        <source>texture coordinates</source>
        <translation>coordonnées de texture</translation>
    </message>
    <message>
        <source>merge vertices</source>
        <translation>fusion des sommets</translation>
    </message>
    <message>
        <source>ambient occlusion</source>
        <translation>occlusion ambiante</translation>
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
        <source>Scale X</source>
        <translation>Échelle X</translation>
    </message>
    <message>
        <source>Scale Y</source>
        <translation>Échelle Y</translation>
    </message>
    <message>
        <source>Scale Z</source>
        <translation>Échelle Z</translation>
    </message>
    <message>
        <source>Scale radial X</source>
        <translation>Échelle radiale X</translation>
    </message>
    <message>
        <source>Scale radial Y</source>
        <translation>Échelle radiale Y</translation>
    </message>
    <message>
        <source>Scale radial Z</source>
        <translation>Échelle radiale Z</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Forme</translation>
    </message>
</context>
<context>
    <name>RecentFiles</name>
    <message>
        <source>Clear list</source>
        <translation>Vider la liste</translation>
    </message>
</context>
<context>
    <name>ProgramSave</name>
    <message>
        <source>Program not saved</source>
        <translation>Programme non enregistré</translation>
    </message>
    <message>
        <source>Nothing was saved: a program file holds Latin-1 text only, and %1 is not Latin-1.</source>
        <translation>Rien n'a été enregistré : un fichier de programme ne contient que du texte Latin-1, et %1 n'est pas du Latin-1.</translation>
    </message>
    <message>
        <source>Error opening file</source>
        <translation>Erreur à l'ouverture du fichier</translation>
    </message>
    <message>
        <source>Error: could not open file %1 for writing</source>
        <translation>Erreur : impossible d'ouvrir le fichier %1 en écriture</translation>
    </message>
</context>
<context>
    <name>GameScriptPage</name>
    <message>
        <source>from the front</source>
        <translation>de face</translation>
    </message>
    <message>
        <source>from behind</source>
        <translation>de dos</translation>
    </message>
    <message>
        <source>from the left</source>
        <translation>par la gauche</translation>
    </message>
    <message>
        <source>from the right</source>
        <translation>par la droite</translation>
    </message>
    <message>
        <source>Mark the shot's pieces and emit points</source>
        <translation>Marquer les pièces du tir et les points d'émission</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>One frame</source>
        <translation>Une image</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Recommencer</translation>
    </message>
    <message>
        <source>%1×</source>
        <translation>%1×</translation>
    </message>
    <message>
        <source>Walk</source>
        <translation>Marcher</translation>
    </message>
    <message>
        <source>Activate</source>
        <translation>Activer</translation>
    </message>
    <message>
        <source>Deactivate</source>
        <translation>Désactiver</translation>
    </message>
    <message>
        <source>Build</source>
        <translation>Construire</translation>
    </message>
    <message>
        <source>Heading of the aim in degrees (to the left is positive)</source>
        <translation>Cap de la visée en degrés (positif vers la gauche)</translation>
    </message>
    <message>
        <source>Pitch of the aim in degrees (up is positive)</source>
        <translation>Site de la visée en degrés (positif vers le haut)</translation>
    </message>
    <message>
        <source>Aim</source>
        <translation>Viser</translation>
    </message>
    <message>
        <source>Aims the first weapon, again every half second while held</source>
        <translation>Vise avec la première arme, à nouveau chaque demi-seconde tant que le bouton reste enfoncé</translation>
    </message>
    <message>
        <source>Fire</source>
        <translation>Tirer</translation>
    </message>
    <message>
        <source>Heading</source>
        <translation>Cap</translation>
    </message>
    <message>
        <source>Pitch</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Hit</source>
        <translation>Toucher</translation>
    </message>
    <message>
        <source>Severity of the death: the damage in per cent of the unit's health</source>
        <translation>Gravité de la mort : les dégâts en pour cent de la santé de l'unité</translation>
    </message>
    <message>
        <source>Kill</source>
        <translation>Détruire</translation>
    </message>
    <message>
        <source>Arguments separated by commas: &lt;D&gt; for D degrees, [L] for L elmos, a plain number as the script takes it</source>
        <translation>Arguments séparés par des virgules : &lt;D&gt; pour D degrés, [L] pour L elmos, un nombre seul tel que le script le prend</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Appeler</translation>
    </message>
    <message>
        <source>Other callin</source>
        <translation>Autre point d'entrée</translation>
    </message>
    <message>
        <source>Arguments</source>
        <translation>Arguments</translation>
    </message>
    <message>
        <source>"%1" is not an argument: give a number, &lt;degrees&gt; or [elmos].</source>
        <translation>« %1 » n'est pas un argument : donnez un nombre, &lt;degrés&gt; ou [elmos].</translation>
    </message>
    <message>
        <source>%1 returned %2</source>
        <translation>%1 a renvoyé %2</translation>
    </message>
    <message>
        <source>The model's parts changed: the script starts again.</source>
        <translation>Les parties du modèle ont changé : le script recommence.</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>frame %1</source>
        <translation>image %1</translation>
    </message>
    <message>
        <source>Killed returned wreck level %1</source>
        <translation>Killed a renvoyé le niveau d'épave %1</translation>
    </message>
    <message>
        <source>aim from</source>
        <translation>visée depuis</translation>
    </message>
    <message>
        <source>muzzle</source>
        <translation>bouche</translation>
    </message>
</context>
<context>
    <name>ModelProperties</name>
    <message>
        <source>Model properties</source>
        <translation>Propriétés du modèle</translation>
    </message>
    <message>
        <source>The unit's size as a game takes it, in S3O file units (twice the editor's): the sphere it is hit and selected with, about its midpoint, and its height.</source>
        <translation>La taille de l'unité telle qu'un jeu la prend, en unités de fichier S3O (le double de celles de l'éditeur) : la sphère avec laquelle elle est touchée et sélectionnée, autour de son point central, et sa hauteur.</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Rayon</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Midpoint x</source>
        <translation>Point central x</translation>
    </message>
    <message>
        <source>Midpoint y</source>
        <translation>Point central y</translation>
    </message>
    <message>
        <source>Midpoint z</source>
        <translation>Point central z</translation>
    </message>
    <message>
        <source>Compute from geometry</source>
        <translation>Calculer d'après la géométrie</translation>
    </message>
</context>
<context>
    <name>PartProperties</name>
    <message>
        <source>vertices: %1, triangles: %2, textures: %3</source>
        <translation>sommets : %1, triangles : %2, textures : %3</translation>
    </message>
    <message>
        <source>move part</source>
        <translation>déplacement de la pièce</translation>
    </message>
    <message>
        <source>Offset:</source>
        <translation>Décalage :</translation>
    </message>
</context>
</TS>