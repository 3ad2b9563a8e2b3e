/*
 * Keeps one owned graphic and replaces it as a whole when the picture is assigned, loaded or
 * turned into a bitmap. These routes first finish the new graphic and then hand it to
 * adoptGraphic, which frees the old one, attaches the change observer and reports the change. If
 * copying or loading raises an error, the new graphic is freed and the old one stays in place.
 * Scripts may free the graphic themselves, so it is looked up through graphic(), which forgets a
 * dead one.
 */
#include "gui/picture.h"

#include <QByteArray>
#include <QImage>

#include "bridge/class_description.h"
#include "objects/streams.h"

namespace pasrun {

const TClass& TPicture::classRecord() {
  static const TClass kRecord{
      "TPicture", &TPersistent::classRecord(), {}, [](TComponent*) -> TObject* { return new TPicture(); }};
  return kRecord;
}

TPicture::~TPicture() {
  // A graphic that a script has already freed must not be freed a second time.
  if (isLiveObject(graphic_)) graphic_->Free();
}

void TPicture::Assign(TPersistent* source) {
  if (!source) {
    setGraphic(nullptr);
  } else if (auto* picture = objectAs<TPicture>(source)) {
    if (picture != this) setGraphic(picture->graphic());
  } else if (auto* graphic = objectAs<TGraphic>(source)) {
    setGraphic(graphic);
  } else {
    TPersistent::Assign(source);
  }
}

TGraphic* TPicture::graphic() {
  // A script may have freed the bitmap it was given.
  if (graphic_ && !isLiveObject(graphic_)) graphic_ = nullptr;
  return graphic_;
}

void TPicture::adoptGraphic(TGraphic* graphic) {
  // The call to graphic() also clears a dead pointer, so the Free below meets either a live
  // graphic or null. Adopting the current graphic again changes nothing and is not reported.
  if (graphic == this->graphic()) return;
  if (graphic_) graphic_->Free();
  graphic_ = graphic;
  if (graphic_) graphic_->setChangeObserver([this] { changed(); });
  changed();
}

void TPicture::setGraphic(TGraphic* graphic) {
  if (!graphic) {
    adoptGraphic(nullptr);
    return;
  }
  // The copy gets the source's format, so a PNG stays a PNG. It is complete before adoptGraphic
  // frees the old graphic, which makes it possible to pass the picture's own graphic as the
  // source.
  TGraphic* copy = TGraphic::create(graphic->format());
  try {
    copy->Assign(graphic);
  } catch (...) {
    copy->Free();
    throw;
  }
  adoptGraphic(copy);
}

// The picture owns the result, and further calls return the same bitmap while it stays in place.
// If the graphic was of another kind, this call frees it, so a pointer obtained earlier from
// graphic() is then dead.
TBitmap* TPicture::Bitmap() {
  TGraphic* current = graphic();
  if (auto* bitmap = objectAs<TBitmap>(current)) return bitmap;
  auto* bitmap = new TBitmap();
  if (current) {
    try {
      bitmap->Assign(current);
    } catch (...) {
      bitmap->Free();
      throw;
    }
  }
  bitmap->SetModified(false);
  adoptGraphic(bitmap);
  return bitmap;
}

void TPicture::SetBitmap(TBitmap* value) { setGraphic(value); }

void TPicture::LoadFromFile(const std::string& fileName) {
  const std::string extension = fileExtension(fileName);
  const ImageFileFormat file = imageFileFormat(extension);
  // Tested before anything is made, so an unknown extension leaves the picture as it was. A name
  // without an extension is reported as "(.)".
  if (!file.readable)
    throw EInvalidGraphic("Unknown picture file extension (" + (extension.empty() ? std::string(".") : extension) +
                          ")");
  TGraphic* loaded = TGraphic::create(file.format);
  try {
    loaded->LoadFromFile(fileName);
  } catch (...) {
    loaded->Free();
    throw;
  }
  loaded->SetModified(false);
  adoptGraphic(loaded);
}

void TPicture::SaveToFile(const std::string& fileName) {
  TGraphic* current = graphic();
  if (!current) return;
  const std::string extension = fileExtension(fileName);
  const ImageFileFormat file = imageFileFormat(extension);
  if (!file.writable) {
    if (file.readable)
      throw EInvalidGraphic("Pictures cannot be saved in the " + file.qtName + " format (" + extension + ")");
    throw EInvalidGraphic("Unknown picture file extension (" + (extension.empty() ? std::string(".") : extension) +
                          ")");
  }
  // Only a JPEG file uses the graphic's quality setting; -1 is Qt's value for the default quality.
  const int quality = file.format == GraphicFormat::kJpeg ? current->jpegQuality() : -1;
  // Encoding comes before the file is created, so an error raised here leaves an existing file of
  // that name untouched.
  const QByteArray bytes = current->encode(file.qtName, quality);
  TFileStream out(fileName, fmCreate);
  out.WriteBuffer(bytes.constData(), bytes.size());
}

void TPicture::changed() {
  if (observer_) observer_();
}

namespace {
constexpr MemberBinding kPictureMembers[] = {
    binding::property<&TPicture::Bitmap, &TPicture::SetBitmap>("Bitmap"),
};
}  // namespace

constinit const ClassDescription kPictureClass{&TPicture::classRecord, kPictureMembers};

}  // namespace pasrun
