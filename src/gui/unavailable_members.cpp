/*
 * Gives members that cannot work here an entry that throws an error with their name. Each table
 * row gets its own instance of one function template, with the row number as template argument, so
 * the function knows its row without being passed any data. Registration then walks the table and
 * the entries side by side by the same index.
 */
#include "gui/unavailable_members.h"

#include <array>
#include <string>
#include <utility>

#include "bridge/class_importer.h"
#include "common/host_error.h"
#include "common/name_hash.h"

namespace pasrun::gui {
namespace {

enum class MemberKind : unsigned char { kMethod, kProperty };

struct UnavailableMember {
  std::string_view className;  // as the class record spells it
  std::string_view member;
  MemberKind kind;
};

// Adding a row is enough to cover another member: the entry array takes its size from this table.
constexpr UnavailableMember kUnavailable[] = {
    // Window messages and device contexts.
    {"TControl", "Perform", MemberKind::kMethod},
    {"TWinControl", "PaintTo", MemberKind::kMethod},
    // Windows handles of the application's own hidden windows.
    {"TApplication", "Handle", MemberKind::kProperty},
    {"TApplication", "DialogHandle", MemberKind::kProperty},
    {"TPopupList", "Window", MemberKind::kProperty},
    // MDI frames, printing and OLE containers.
    {"TForm", "ArrangeIcons", MemberKind::kMethod},
    {"TForm", "Cascade", MemberKind::kMethod},
    {"TForm", "Tile", MemberKind::kMethod},
    {"TForm", "Next", MemberKind::kMethod},
    {"TForm", "Previous", MemberKind::kMethod},
    {"TForm", "WindowMenu", MemberKind::kProperty},
    {"TForm", "Print", MemberKind::kMethod},
    {"TForm", "ActiveOleControl", MemberKind::kProperty},
    {"TForm", "ObjectMenuItem", MemberKind::kProperty},
};

template <std::size_t I>
bool unavailableEntry(HostCallContext&) {
  const UnavailableMember& m = kUnavailable[I];
  // The row for Tile reports "TForm.Tile is not available on this platform". The call does not
  // return, so no result is needed.
  notAvailableOnThisPlatform(std::string(m.className) + "." + std::string(m.member));
}

template <std::size_t... I>
constexpr std::array<HostCallFn, sizeof...(I)> entries(std::index_sequence<I...>) {
  // Expands to the instances for rows 0, 1, 2 and so on, which keeps kEntries[i] matched to
  // kUnavailable[i].
  return {&unavailableEntry<I>...};
}
constexpr auto kEntries = entries(std::make_index_sequence<std::size(kUnavailable)>());

}  // namespace

void notAvailableOnThisPlatform(std::string_view what) {
  throw HostError(std::string(what) + " is not available on this platform");
}

void registerUnavailableMembers(TPSRuntimeClassImporter& importer) {
  for (std::size_t i = 0; i < std::size(kUnavailable); ++i) {
    TPSRuntimeClass* cls = importer.FindClass(kUnavailable[i].className);
    // Classes the importer does not know are skipped. A member that is already there wins, so
    // working bindings must be added before this runs, and a second call adds nothing.
    if (!cls || cls->FindMember(FastUpperCase(kUnavailable[i].member))) continue;  // bound already
    const HostBinding entry{kEntries[i], nullptr};
    // A property gets the same entry for reading and writing, so both raise the error.
    if (kUnavailable[i].kind == MemberKind::kMethod)
      cls->AddMethod(kUnavailable[i].member, entry);
    else
      cls->AddPropertyHelper(kUnavailable[i].member, entry, entry);
  }
}

}  // namespace pasrun::gui
