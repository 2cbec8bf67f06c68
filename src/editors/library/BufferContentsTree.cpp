/*
 * Builds a fixed tree of 41 nodes once in the constructor; Add numbers them 1 to 41 in creation
 * order and keeps them in m_nodes. ShowEntry rewrites the labels of node 1 (performance), node 3
 * (MFX type), nodes 22-37 (tones) and nodes 39-40 (drum kits) from a buffer image. OnChanged
 * offers each user edit to renamed and puts back the last shown label when it is refused.
 * m_filling marks changes made by code, so they are not taken as edits.
 */
#include "editors/library/BufferContentsTree.h"

#include "library/BufferImage.h"
#include "params/MfxCatalogue.h"

namespace patchora {
namespace {
// Keeps the label last set by code, so a refused rename can restore it even after the user typed
// over the text.
constexpr int kShownRole = Qt::UserRole + 1;  // the label as last shown
}  // namespace

BufferContentsTree::BufferContentsTree(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("contentsTree"));
  setAccessibleName(QStringLiteral("Contents"));
  setHeaderHidden(true);
  // Not drawn: what a screen reader calls the column.
  setHeaderLabel(QStringLiteral("Contents"));
  setRootIsDecorated(true);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  // Numbering follows the order of the Add calls: Performance 1, MFX 2, Multi FX 3, Parts 4, parts
  // 5-20, Tones 21, tones 22-37, Drum Kits 38, kits 39-40, System 41.
  m_filling = true;
  QTreeWidgetItem* performance = Add(nullptr, QStringLiteral("Performance"), true);
  QTreeWidgetItem* mfx = Add(performance, QStringLiteral("MFX"), false);
  Add(mfx, QStringLiteral("Multi FX"), false);
  QTreeWidgetItem* parts = Add(performance, QStringLiteral("Parts"), false);
  for (int p = 1; p <= 16; ++p) Add(parts, QStringLiteral("Part %1").arg(p), false);
  QTreeWidgetItem* tones = Add(performance, QStringLiteral("Tones"), false);
  for (int t = 1; t <= 16; ++t) Add(tones, QStringLiteral("%1 Tone").arg(t), true);
  QTreeWidgetItem* kits = Add(performance, QStringLiteral("Drum Kits"), false);
  Add(kits, QStringLiteral("Drum Kit"), true);
  Add(kits, QStringLiteral("Drum Kit"), true);
  Add(performance, QStringLiteral("System"), false);
  m_filling = false;
  expandAll();
  // Connected only after the tree is built, so setting up the items never reaches OnChanged.
  connect(this, &QTreeWidget::itemChanged, this, &BufferContentsTree::OnChanged);
}

QTreeWidgetItem* BufferContentsTree::Add(QTreeWidgetItem* parent, const QString& text, bool editable) {
  auto* item = parent ? new QTreeWidgetItem(parent, QStringList{text}) : new QTreeWidgetItem(this, QStringList{text});
  m_nodes.push_back(item);
  // The size right after the push is the node's number counting from 1, so the first node stored
  // is 1.
  item->setData(0, Qt::UserRole, static_cast<int>(m_nodes.size()));
  item->setData(0, kShownRole, text);
  if (editable) item->setFlags(item->flags() | Qt::ItemIsEditable);
  return item;
}

// Numbers outside 1 to the node count give null.
QTreeWidgetItem* BufferContentsTree::node(int number) const {
  return number >= 1 && number <= static_cast<int>(m_nodes.size()) ? m_nodes[static_cast<std::size_t>(number - 1)]
                                                                    : nullptr;
}

void BufferContentsTree::ShowEntry(const ByteString& image) {
  // An image of any other length leaves every label as it was.
  if (image.size() != kBufferImageLength) return;
  m_filling = true;
  const auto label = [this](int number, const std::string& text) {
    node(number)->setText(0, QString::fromStdString(text));
    node(number)->setData(0, kShownRole, QString::fromStdString(text));
  };
  label(1, ImagePerformanceName(image));
  const auto& mfxNames = MfxTypeNames();
  // The MFX label changes only when the catalogue has at least two names and the type byte indexes
  // within it; otherwise node 3 keeps its old text.
  if (mfxNames.size() >= 2 && image[kImageMfxTypeAt] < mfxNames.size()) label(3, std::string(mfxNames[image[kImageMfxTypeAt]]));
  // Tone t (0-15) goes to node 22+t, and drum kit k (0-1) goes to node 39+k.
  for (int t = 0; t < 16; ++t) label(22 + t, ImageToneName(image, t));
  for (int k = 0; k < 2; ++k) label(39 + k, ImageDrumKitName(image, k));
  m_filling = false;
}

void BufferContentsTree::OnChanged(QTreeWidgetItem* item, int) {
  // Ignores changes made by ShowEntry, Add or the restore below.
  if (m_filling) return;
  const int number = item->data(0, Qt::UserRole).toInt();
  if (renamed && renamed(number, item->text(0))) return;
  // Refused: the entry keeps its name and so does the label.
  m_filling = true;
  // Setting the text fires itemChanged again; m_filling keeps that from re-entering the rename. An
  // accepted edit does not update kShownRole here.
  item->setText(0, item->data(0, kShownRole).toString());
  m_filling = false;
}

}  // namespace patchora
