/*
 * Converts an offset by re-encoding the text before it and measuring the result.
 */
#include "gui/text_positions.h"

#include <algorithm>

namespace pasrun::gui {

int qtPosition(const std::string& utf8, int32_t position) {
  const auto n = static_cast<std::size_t>(std::clamp<int32_t>(position, 0, static_cast<int32_t>(utf8.size())));
  // For "éa", byte offset 2 gives index 1, because é takes two bytes but one UTF-16 unit.
  return static_cast<int>(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(n)).size());
}

int32_t scriptPosition(const QString& text, int position) {
  return static_cast<int32_t>(text.left(std::clamp<int>(position, 0, static_cast<int>(text.size()))).toUtf8().size());
}

}  // namespace pasrun::gui
