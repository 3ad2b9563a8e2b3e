#pragma once
// Compile-time hooks of the import plug-ins: each runs its declaration
// groups in the plug-in's order under its switches. They must run inside the
// compiler's uses callback for "SYSTEM" (registration raises otherwise).
// The classes, database, forms, controls, standard-controls and COM hooks
// belong in CompileImport1; the date hook belongs in CompOnUses.
namespace pasrun {

class TPSPascalCompiler;

// standard group; then, if enableClasses, the classes group (streams flag
// := enableStreams).
void compileImportClasses(TPSPascalCompiler& comp, bool enableStreams, bool enableClasses);

// date group.
void compOnUsesDateUtils(TPSPascalCompiler& comp);

// database group; then TSQLiteDataSet's group.
void compileImportDB(TPSPascalCompiler& comp);

// if enableForms, the forms group; then, if enableMenus, the menus group.
void compileImportForms(TPSPascalCompiler& comp, bool enableForms, bool enableMenus);

// if enableGraphics, the graphics group (streams flag := enableStreams);
// then, if enableControls, the controls group.
void compileImportControls(TPSPascalCompiler& comp, bool enableStreams, bool enableGraphics, bool enableControls);

// standard-controls group; then, if enableExtCtrls, the extra-controls
// group; then, if enableButtons, the buttons group.
void compileImportStdCtrls(TPSPascalCompiler& comp, bool enableExtCtrls, bool enableButtons);

// COM group.
void compileImportComObj(TPSPascalCompiler& comp);

}  // namespace pasrun
