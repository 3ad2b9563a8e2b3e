#pragma once
// TPSPlugin: a part of the class library that a script component declares to
// the compiler and binds in the executor. Every hook is empty by default.
#include <memory>
#include <string>
#include <vector>

namespace pasrun {

class TPSScript;
class TPSRuntimeClassImporter;

class TPSPlugin {
 public:
  explicit TPSPlugin(std::string name = {}) : name_(std::move(name)) {}
  virtual ~TPSPlugin();
  TPSPlugin(const TPSPlugin&) = delete;
  TPSPlugin& operator=(const TPSPlugin&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Hooks, in the order of their slots.
  virtual void CompOnUses(TPSScript& script) {}
  virtual void ExecOnUses(TPSScript& script) {}
  virtual void CompileImport1(TPSScript& script) {}
  virtual void CompileImport2(TPSScript& script) {}
  virtual void ExecImport1(TPSScript& script, TPSRuntimeClassImporter& importer) {}
  virtual void ExecImport2(TPSScript& script, TPSRuntimeClassImporter& importer) {}
  // Whether the compile-time hooks declare a class of that name (upper
  // case) under the plug-in's switches; asked without running them.
  virtual bool DeclaresClass(const std::string& upperName) const { return false; }

 private:
  friend class TPSPlugins;
  std::string name_;
  std::vector<class TPSPlugins*> watchers_;  // collections that refer to this plug-in
};

// One entry of a script's plug-in list.
class TPSPluginItem {
 public:
  TPSPlugin* Plugin() const { return plugin_; }
  // The plug-in's name, or "<nil>".
  std::string DisplayName() const { return plugin_ ? plugin_->Name() : "<nil>"; }

 private:
  friend class TPSPlugins;
  TPSPlugin* plugin_ = nullptr;
};

// The plug-in list of a script component. It does not own the plug-ins; a
// plug-in that is destroyed is removed from every list that refers to it.
class TPSPlugins {
 public:
  TPSPlugins() = default;
  ~TPSPlugins();
  TPSPlugins(const TPSPlugins&) = delete;
  TPSPlugins& operator=(const TPSPlugins&) = delete;

  TPSPluginItem& Add(TPSPlugin* plugin = nullptr);
  void SetPlugin(std::size_t index, TPSPlugin* plugin);
  void Delete(std::size_t index);
  std::size_t Count() const { return items_.size(); }
  TPSPluginItem& Items(std::size_t index) { return *items_.at(index); }

  // Calls `hook` on every item's plug-in, in list order.
  template <class Hook>
  void forEach(Hook&& hook) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (TPSPlugin* plugin = items_[i]->plugin_) hook(*plugin);
  }

 private:
  friend class TPSPlugin;
  void watch(TPSPlugin* plugin);
  void unwatchIfUnused(TPSPlugin* plugin);
  void pluginDestroyed(TPSPlugin* plugin);
  std::vector<std::unique_ptr<TPSPluginItem>> items_;
};

}  // namespace pasrun
