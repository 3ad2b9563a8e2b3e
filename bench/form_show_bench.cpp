// Showing a form with 50 controls (labels, edits, buttons, check boxes and
// a list) for the first time: making every widget and laying them out, on
// the offscreen platform. Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/edit.h"
#include "gui/form.h"
#include "gui/gui_application.h"
#include "gui/label.h"
#include "gui/list_box.h"

namespace pasrun {
namespace {

TForm* formWithControls(int count) {
  auto* form = new TForm(nullptr);
  form->SetBounds(0, 0, 800, 600);
  for (int i = 0; i < count; ++i) {
    TControl* c = nullptr;
    switch (i % 5) {
      case 0:
        c = new TLabel(form);
        c->SetText("Label " + std::to_string(i));
        break;
      case 1:
        c = new TEdit(form);
        break;
      case 2:
        c = new TButton(form);
        c->SetText("Button");
        break;
      case 3:
        c = new TCheckBox(form);
        c->SetText("Option");
        break;
      default:
        auto* list = new TListBox(form);
        for (int j = 0; j < 10; ++j) list->Items()->Add("item " + std::to_string(j));
        c = list;
        break;
    }
    c->SetParent(form);
    c->SetBounds(10 + (i % 5) * 150, 10 + (i / 5) * 55, 140, 50);
  }
  return form;
}

void BM_ShowFormWith50Controls(benchmark::State& state) {
  gui::guiApplication();
  for (auto _ : state) {
    state.PauseTiming();
    TForm* form = formWithControls(50);
    state.ResumeTiming();
    form->Show();
    QCoreApplication::processEvents();  // the first layout and paint
    state.PauseTiming();
    form->Free();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShowFormWith50Controls)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pasrun
