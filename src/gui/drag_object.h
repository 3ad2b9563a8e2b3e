#pragma once
// TDragObject: what a script's OnStartDrag may hand over as the thing being
// dragged; the drop target's handlers then get it as Source instead of the
// control. A drag here shows no drag image (the cursor tells whether the
// control under it accepts), so hiding and showing the image leave nothing
// to change.
#include "objects/object.h"

namespace pasrun {

struct ClassDescription;

class TDragObject : public TObject {
 public:
  PASRUN_CLASS_RECORD
  TDragObject() = default;
  virtual void HideDragImage() {}
  virtual void ShowDragImage() {}
};

extern const ClassDescription kDragObjectClass;

}  // namespace pasrun
