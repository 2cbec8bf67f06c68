#pragma once
// Gathers the editing model's change notices for the bound controls: one observer of the model
// for every binding of it, which looks up the bindings of the changed block (kept by the block
// each one shows right now), marks those whose bytes changed and redraws each of them once, on
// the next turn of the event loop. A change of thousands of blocks redraws each control at most
// once per turn, and no binding does work for a block it does not show. The binding whose own
// edit made the change is redrawn at once.
#include <QObject>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/EditModel.h"

namespace patchora {

class ParameterBinding;

struct BlockRefHash {
  std::size_t operator()(const BlockRef& b) const noexcept {
    return (static_cast<std::size_t>(b.kind) << 20) ^ (static_cast<std::size_t>(b.index) << 8) ^
           static_cast<std::size_t>(b.sub);
  }
};

class ChangeDispatcher : public QObject {
 public:
  // The dispatcher of `model`, made when its first binding asks; it lives as long as a binding
  // holds it.
  static std::shared_ptr<ChangeDispatcher> For(EditModel& model);
  explicit ChangeDispatcher(EditModel& model);
  ~ChangeDispatcher() override;

  void Add(ParameterBinding* binding);
  void Remove(ParameterBinding* binding);
  // Redraws the marked bindings now (the queued call of the turn does the same).
  void Flush();

 private:
  void OnChange(const Change& change);
  void Place(ParameterBinding* binding);
  void Unplace(ParameterBinding* binding);
  void Mark(ParameterBinding* binding);

  EditModel& m_model;
  Subscription m_watch;
  std::vector<ParameterBinding*> m_all;
  std::unordered_map<BlockRef, std::vector<ParameterBinding*>, BlockRefHash> m_byBlock;
  std::vector<ParameterBinding*> m_marked;
  bool m_flushQueued = false;
};

}  // namespace patchora
