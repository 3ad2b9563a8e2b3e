#pragma once
// TPicture: holds at most one graphic (a bitmap, or a PNG, JPEG, GIF, icon
// or other image as it was loaded). A new picture holds none. Asking for
// Bitmap turns the graphic into a bitmap with the same pixels (or makes an
// empty bitmap), so drawing on a picture always draws on a bitmap.
//
// Files: the extension chooses the graphic (BMP, PNG, JPEG, GIF, ICO, or
// another format Qt has a plug-in for); an extension Qt knows no format for
// raises "Unknown picture file extension (.xyz)". Saving writes the format
// the extension names; GIF has no writer and raises an error.
#include <functional>
#include <string>

#include "gui/bitmap.h"

namespace pasrun {

class TPicture : public TPersistent {
 public:
  PASRUN_CLASS_RECORD
  TPicture() = default;
  ~TPicture() override;
  // From a picture or a graphic (a copy of its graphic), or nil (none).
  void Assign(TPersistent* source) override;

  TBitmap* Bitmap();
  // A copy of the bitmap (nil: no graphic).
  void SetBitmap(TBitmap* value);

  // The graphic, or null.
  TGraphic* graphic();
  // Replaces the graphic by a copy of `graphic` (null: none).
  void setGraphic(TGraphic* graphic);
  // Replaces the graphic by `graphic`, which the picture then owns.
  void adoptGraphic(TGraphic* graphic);
  int32_t width() { return graphic() ? graphic()->Width() : 0; }
  int32_t height() { return graphic() ? graphic()->Height() : 0; }

  void LoadFromFile(const std::string& fileName);
  // Saves nothing while the picture holds no graphic.
  void SaveToFile(const std::string& fileName);

  // Told after every change of the picture or its graphic.
  void setChangeObserver(std::function<void()> observer) { observer_ = std::move(observer); }

 private:
  void changed();

  TGraphic* graphic_ = nullptr;
  std::function<void()> observer_;
};

extern const ClassDescription kPictureClass;

}  // namespace pasrun
