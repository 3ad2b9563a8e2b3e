#pragma once
// Pictures of the program's windows for tools/shoot: with PASRUN_SHOOT_DIR
// set, each form's window is saved as a PNG there shortly after it is first
// shown ("NN-Caption-shown.png") and again when the script's main block
// ends ("NN-Caption-end.png"), as Qt draws it. With PASRUN_SHOOT_CLOSE_MS
// set too, a shown form is closed (Close, as its close button does) that
// many milliseconds after its first picture, so that a modal dialog ends.
namespace pasrun {
class TForm;
}

namespace pasrun::gui {

bool shootingWindows();
// A form's window became visible.
void formShown(TForm& form);
// The script's main block ended: every visible form's window.
void shootOpenForms();

}  // namespace pasrun::gui
