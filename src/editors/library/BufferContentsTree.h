#pragma once
// The contents tree of the buffer library: 41 nodes under "Performance" (its MFX, 16 parts,
// 16 tones, two drum kits, system) whose texts follow the selected entry. The labels of the
// performance, the tones and the drum kits can be edited; an edit is offered to `renamed`,
// which refuses it by returning false (the old label stays).
#include <QTreeWidget>
#include <functional>
#include <string_view>

#include "core/ByteString.h"

namespace patchora {

class BufferContentsTree : public QTreeWidget {
  Q_OBJECT
 public:
  explicit BufferContentsTree(QWidget* parent = nullptr);

  // Node 1-41 in creation order.
  QTreeWidgetItem* node(int number) const;
  // Texts from an entry; an empty image restores nothing and leaves the texts.
  void ShowEntry(const ByteString& image);

  std::function<bool(int node, const QString& name)> renamed;

 private:
  QTreeWidgetItem* Add(QTreeWidgetItem* parent, const QString& text, bool editable);
  void OnChanged(QTreeWidgetItem* item, int column);

  std::vector<QTreeWidgetItem*> m_nodes;
  bool m_filling = false;
};

}  // namespace patchora
