/*
 * Builds the "Org" menu. Categories are placed in one submenu per group, and each category gets an
 * action that hands its code to `choose`.
 */
#include "kit/OrganizerMenu.h"

#include <QMenu>

#include "params/names/ToneCategories.h"

namespace patchora {

namespace {
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
}  // namespace

QMenu* BuildOrganizerMenu(QWidget* parent, std::function<void(std::string_view code)> choose) {
  auto* menu = new QMenu(QStringLiteral("Org"), parent);
  menu->setObjectName(QStringLiteral("organizerMenu"));
  QMenu* group = nullptr;
  for (const ToneCategory& category : ToneCategories()) {
    // A new group submenu starts only when the group differs from the previous category's.
    // Categories must therefore come grouped together, or a group appears twice.
    if (group == nullptr || group->title() != Text(category.group)) group = menu->addMenu(Text(category.group));
    QAction* entry = group->addAction(Text(category.entry));
    entry->setObjectName(QStringLiteral("org_") + Text(category.code));
    const std::string_view code = category.code;
    // The lambda captures the view and `choose` by value; the menu owns the connection, so it ends
    // with the menu.
    QObject::connect(entry, &QAction::triggered, menu, [choose, code] { choose(code); });
  }
  return menu;
}

}  // namespace patchora
