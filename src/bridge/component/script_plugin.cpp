/*
 * Keeps plug-ins and the lists naming them in step, so that neither holds a pointer to a destroyed
 * partner. A plug-in records each list once, however many items name it. The list leaves that
 * record when its last such item goes.
 */
#include "bridge/component/script_plugin.h"

#include <algorithm>

namespace pasrun {

TPSPlugin::~TPSPlugin() {
  // Iterates over a copy, because pluginDestroyed erases from watchers_ during the loop.
  auto watchers = watchers_;
  for (TPSPlugins* list : watchers) list->pluginDestroyed(this);
}

TPSPlugins::~TPSPlugins() {
  while (!items_.empty()) Delete(items_.size() - 1);
}

TPSPluginItem& TPSPlugins::Add(TPSPlugin* plugin) {
  items_.push_back(std::make_unique<TPSPluginItem>());
  SetPlugin(items_.size() - 1, plugin);
  return *items_.back();
}

void TPSPlugins::SetPlugin(std::size_t index, TPSPlugin* plugin) {
  TPSPluginItem& item = *items_.at(index);
  TPSPlugin* old = item.plugin_;
  item.plugin_ = plugin;
  if (plugin) watch(plugin);
  // Runs after the item has changed, so only other items can keep the old plug-in watched.
  if (old && old != plugin) unwatchIfUnused(old);
}

void TPSPlugins::Delete(std::size_t index) {
  TPSPlugin* plugin = items_.at(index)->plugin_;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  if (plugin) unwatchIfUnused(plugin);
}

void TPSPlugins::watch(TPSPlugin* plugin) {
  auto& watchers = plugin->watchers_;
  if (std::find(watchers.begin(), watchers.end(), this) == watchers.end()) watchers.push_back(this);
}

void TPSPlugins::unwatchIfUnused(TPSPlugin* plugin) {
  bool used = std::any_of(items_.begin(), items_.end(), [plugin](const auto& item) { return item->plugin_ == plugin; });
  if (!used) std::erase(plugin->watchers_, this);
}

void TPSPlugins::pluginDestroyed(TPSPlugin* plugin) {
  std::erase_if(items_, [plugin](const auto& item) { return item->plugin_ == plugin; });
  std::erase(plugin->watchers_, this);
}

}  // namespace pasrun
