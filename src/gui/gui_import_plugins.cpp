/*
 * Collects the class descriptions of the GUI into one table per declaration group and hands each
 * table out, with the group's native functions, as a GroupBinding. The tables hold only addresses
 * of descriptions defined beside their classes, so building them runs no class code. A new class
 * needs its header included above and its description added to the table of its group; the array
 * sizes follow from the lists.
 */
#include "gui/gui_import_plugins.h"

#include "bridge/class_description.h"
#include "gui/application_object.h"
#include "gui/bevel.h"
#include "gui/bit_btn.h"
#include "gui/bitmap.h"
#include "gui/button.h"
#include "gui/canvas.h"
#include "gui/check_box.h"
#include "gui/combo_box.h"
#include "gui/control.h"
#include "gui/custom_edit.h"
#include "gui/drag_object.h"
#include "gui/edit.h"
#include "gui/form.h"
#include "gui/graphics_objects.h"
#include "gui/group_box.h"
#include "gui/label.h"
#include "gui/list_box.h"
#include "gui/memo.h"
#include "gui/menu_functions.h"
#include "gui/menu_helper_classes.h"
#include "gui/notebook.h"
#include "gui/paint_box.h"
#include "gui/panel.h"
#include "gui/picture.h"
#include "gui/radio_group.h"
#include "gui/scroll_bar.h"
#include "gui/scroll_box.h"
#include "gui/scrolling_win_control.h"
#include "gui/shape.h"
#include "gui/speed_button.h"
#include "gui/timer.h"
#include "gui/unavailable_members.h"
#include "gui/win_control.h"

namespace pasrun {

namespace {

// One line per class of a group, in the group's declaration order; a group
// whose classes are not built yet has none. A class whose description is
// missing here is not known to scripts at run time.
constexpr const ClassDescription* kFormsClasses[] = {&kControlScrollBarClass, &kScrollingWinControlClass,
                                                     &kScrollBoxClass, &kFormClass, &kApplicationClass};
// TGraphicControl and TCustomControl are the parents named by the class records of TCustomLabel
// and TCustomGroupBox, whose descriptions are in kStdCtrlsClasses: an ancestor may belong to
// another group.
constexpr const ClassDescription* kControlsClasses[] = {&kDragObjectClass, &kControlClass, &kWinControlClass,
                                                        &kGraphicControlClass, &kCustomControlClass};
constexpr const ClassDescription* kStdCtrlsClasses[] = {
    &kCustomGroupBoxClass, &kGroupBoxClass,   &kCustomLabelClass,    &kLabelClass,          &kCustomEditClass,
    &kEditClass,           &kCustomMemoClass, &kMemoClass,           &kCustomComboBoxClass, &kComboBoxClass,
    &kButtonControlClass,  &kButtonClass,     &kCustomCheckBoxClass, &kCheckBoxClass,       &kRadioButtonClass,
    &kCustomListBoxClass,  &kListBoxClass,    &kScrollBarClass};
constexpr const ClassDescription* kExtCtrlsClasses[] = {
    &kShapeClass,       &kImageClass, &kPaintBoxClass, &kBevelClass,    &kTimerClass,
    &kCustomPanelClass, &kPanelClass, &kPageClass,     &kNotebookClass, &kCustomRadioGroupClass,
    &kRadioGroupClass};
constexpr const ClassDescription* kButtonsClasses[] = {&kSpeedButtonClass, &kBitBtnClass};
constexpr const ClassDescription* kMenusClasses[] = {&kMenuErrorClass, &kMenuActionLinkClass, &kMenuItemClass,
                                                     &kMenuClass,      &kMainMenuClass,       &kPopupMenuClass,
                                                     &kPopupListClass, &kMenuItemStackClass};
// TGraphicsObject is the base of TFont, TPen and TBrush and stands ahead of them.
constexpr const ClassDescription* kGraphicsClasses[] = {
    &kGraphicsObjectClass, &kGraphicClass, &kFontClass,   &kPenClass,
    &kBrushClass,          &kCanvasClass,  &kBitmapClass, &kPictureClass};

}  // namespace

const GroupBinding& formsGroupBinding() {
  // The table is a compile-time constant and the function list is empty, so the whole binding can
  // be constexpr. The reference returned stays valid for the rest of the program, and each call
  // gives the same object.
  static constexpr GroupBinding group{kFormsClasses, {}};
  return group;
}

const GroupBinding& menusGroupBinding() {
  // menuFunctions() is called at run time, so this binding is static const and not constexpr: it
  // is built on the first call and reused afterwards. It is the one group here that brings native
  // functions besides its classes.
  static const GroupBinding group{kMenusClasses, menuFunctions()};
  return group;
}

const GroupBinding& graphicsGroupBinding() {
  static constexpr GroupBinding group{kGraphicsClasses, {}};
  return group;
}

const GroupBinding& controlsGroupBinding() {
  static constexpr GroupBinding group{kControlsClasses, {}};
  return group;
}

const GroupBinding& stdCtrlsGroupBinding() {
  static constexpr GroupBinding group{kStdCtrlsClasses, {}};
  return group;
}

const GroupBinding& extCtrlsGroupBinding() {
  static constexpr GroupBinding group{kExtCtrlsClasses, {}};
  return group;
}

const GroupBinding& buttonsGroupBinding() {
  static constexpr GroupBinding group{kButtonsClasses, {}};
  return group;
}

}  // namespace pasrun
