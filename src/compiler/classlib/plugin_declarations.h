#pragma once
// Compile-time hooks of the import plug-ins: each runs its declaration
// groups in the plug-in's order under its switches. They must run inside the
// compiler's uses callback for "SYSTEM" (registration raises otherwise).
//
// The groups are run so that each finds the names it uses (see DESIGN.md,
// "Class library mend"): standard, classes, date, database, graphics,
// controls, menus, forms, standard controls, extra controls, buttons, and
// then a deferred pass (DeferredDeclarations::declare) for the members a
// group declares on classes that did not exist yet when it ran. So the
// date hook belongs in CompOnUses; the classes, database and controls hooks
// in CompileImport1; the forms and standard-controls hooks, whose groups
// use names of the controls and graphics groups, in CompileImport2; the
// component runs the deferred pass after every CompileImport2.
//
// `deferred` collects the members that could not be added when their group
// ran; without it they are dropped.
#include <string_view>

namespace pasrun {

class TPSPascalCompiler;
class DeferredDeclarations;

// standard group; then, if enableClasses, the classes group (streams flag
// := enableStreams).
void compileImportClasses(TPSPascalCompiler& comp, bool enableStreams, bool enableClasses,
                          DeferredDeclarations* deferred = nullptr);

// date group.
void compOnUsesDateUtils(TPSPascalCompiler& comp, DeferredDeclarations* deferred = nullptr);

// database group; then TSQLiteDataSet's group.
void compileImportDB(TPSPascalCompiler& comp, DeferredDeclarations* deferred = nullptr);

// if enableMenus, the menus group; then, if enableForms, the forms group.
// The forms group uses the menus group's TPOPUPMENU, TMAINMENU and
// TMENUITEM; the menus group's members for TForm wait for the deferred pass.
void compileImportForms(TPSPascalCompiler& comp, bool enableForms, bool enableMenus,
                        DeferredDeclarations* deferred = nullptr);

// if enableGraphics, the graphics group (streams flag := enableStreams);
// then, if enableControls, the controls group.
void compileImportControls(TPSPascalCompiler& comp, bool enableStreams, bool enableGraphics, bool enableControls,
                           DeferredDeclarations* deferred = nullptr);

// standard-controls group; then, if enableExtCtrls, the extra-controls
// group; then, if enableButtons, the buttons group.
void compileImportStdCtrls(TPSPascalCompiler& comp, bool enableExtCtrls, bool enableButtons,
                           DeferredDeclarations* deferred = nullptr);

// COM group.
void compileImportComObj(TPSPascalCompiler& comp, DeferredDeclarations* deferred = nullptr);

// Whether the hook of the same switches above declares a class of the name
// (any case), without running it.
bool classesDeclareClass(bool enableStreams, bool enableClasses, std::string_view name);
bool dateUtilsDeclareClass(std::string_view name);
bool dbDeclareClass(std::string_view name);
bool formsDeclareClass(bool enableForms, bool enableMenus, std::string_view name);
bool controlsDeclareClass(bool enableStreams, bool enableGraphics, bool enableControls, std::string_view name);
bool stdCtrlsDeclareClass(bool enableExtCtrls, bool enableButtons, std::string_view name);

}  // namespace pasrun
