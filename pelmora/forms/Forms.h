// The loaded forms of the program in load order, and the seam the stroke pads
// plug into.
#pragma once

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace korvane::pelmora {

// Runs one step of a handler; a failure is reported on stderr and the
// handler goes on with its next step.
template <typename F>
void Guarded(const std::string& what, F&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pelmora: %s: %s\n", what.c_str(), e.what());
  } catch (...) {
    std::fprintf(stderr, "pelmora: %s failed\n", what.c_str());
  }
}

// Mouse buttons as the pads' handlers get them, one bit each.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

class Form {
 public:
  virtual ~Form() = default;
  // Closes and releases the form (also when it is hidden); a form that goes
  // leaves the list of loaded forms itself.
  virtual void Unload() = 0;
};

class LoadedForms {
 public:
  void Add(Form* form) {
    if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) forms_.push_back(form);
  }
  void Remove(Form* form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
  }
  const std::vector<Form*>& List() const { return forms_; }
  // Unloads every form but the first, the last loaded first.
  void UnloadAllButFirst() {
    std::vector<Form*> forms = forms_;
    for (size_t i = forms.size(); i-- > 1;) {
      forms[i]->Unload();
      Remove(forms[i]);
    }
  }

 private:
  std::vector<Form*> forms_;
};

// The stroke pads the start window opens from its toolbar. The pads build
// on pelmora's desktop layer (keystrokes, clipboard, input methods, program
// starts, settings), and each pad's window adds itself to LoadedForms when it
// loads, so that closing the start window closes it, hidden or shown.
class Pads {
 public:
  virtual ~Pads() = default;
  // Shows the shape-code pad without waiting, loading it on first use.
  virtual void ShowShapeCodePad() = 0;
};

// Pads of a build without them: the request is reported once on stderr.
class AbsentPads : public Pads {
 public:
  void ShowShapeCodePad() override {
    if (reported_) return;
    reported_ = true;
    std::fprintf(stderr, "pelmora: the shape-code pad is not part of this build\n");
  }

 private:
  bool reported_ = false;
};

}  // namespace korvane::pelmora
