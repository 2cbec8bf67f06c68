#pragma once
// The organizer's menu "Org": the instrument categories of the preset tones in their groups;
// choosing an entry hands its code to the window that popped the menu up.
#include <QString>
#include <functional>
#include <string_view>

class QMenu;
class QWidget;

namespace patchora {

QMenu* BuildOrganizerMenu(QWidget* parent, std::function<void(std::string_view code)> choose);

}  // namespace patchora
