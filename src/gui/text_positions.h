#pragma once
// Positions in a control's text as scripts count them (bytes of the UTF-8
// string; characters for plain ASCII) and as Qt counts them (UTF-16 units).
#include <cstdint>
#include <string>

#include <QString>

namespace pasrun::gui {

inline QString qText(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string scriptText(const QString& text) { return text.toUtf8().toStdString(); }

// The UTF-16 index of byte offset `position` of `utf8` (clamped to it).
int qtPosition(const std::string& utf8, int32_t position);
// The byte offset in UTF-8 of UTF-16 index `position` of `text`.
int32_t scriptPosition(const QString& text, int position);

}  // namespace pasrun::gui
