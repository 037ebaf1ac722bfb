// UI toolkit benchmarks: a panel of 80 elements (texts, images, buttons, a list of 12 cells)
// updated and laid out with nothing changing and with one text changing every frame, drawn
// on the offscreen renderer, created from a loaded package; a 200-entry translation table
// loaded; a line of Chinese laid out.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "tests/support/temp_dir.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_root.h"
#include "toolkit/core/ui_toolkit.h"
#include "toolkit/text/text_layout.h"
#include "toolkit/widgets/ui_list.h"

namespace {

using namespace koma;

// Taken from the source tree at run time, so the benchmarks need the checkout they were built from
// still in place.
const std::filesystem::path kTestPackage = std::filesystem::path(KOMA_SOURCE_DIR) / "tests/toolkit/TestUI";

// The 80-element panel: a background, 24 texts, 20 images, 22 buttons, a list and its 12 cells.
std::string BenchPanelXml() {
  std::ostringstream xml;
  xml << "<component size=\"1920,1080\">\n  <shape name=\"bg\" size=\"1920,1080\" fill=\"#101010\"/>\n";
  // Four columns 300 apart, rows 60 apart: Text5, the one BM_PanelUpdateOneTextChanging rewrites,
  // has i % 4 = 1 and i / 4 = 1 and so sits at 340,100.
  for (int i = 0; i < 24; ++i)
    xml << "  <text name=\"Text" << i << "\" xy=\"" << 40 + (i % 4) * 300 << "," << 40 + (i / 4) * 60
        << "\" size=\"280,50\" fontSize=\"24\" color=\"#ffffff\" text=\"Label number " << i << "\"/>\n";
  // Five columns and four rows, ending with Image19 at 1740,370. At 100 high it stops at 470,
  // above the list that starts at 500.
  for (int i = 0; i < 20; ++i)
    xml << "  <image name=\"Image" << i << "\" src=\"frame\" xy=\"" << 1300 + (i % 5) * 110 << "," << 40 + (i / 5) * 110
        << "\" size=\"100,100\" scale9=\"4,4,4,4\"/>\n";
  // Btn0 lands at 40,500 and Btn1 at 300,500. UpdateFrame puts its pointer by these numbers, so
  // move both together.
  for (int i = 0; i < 22; ++i)
    xml << "  <button name=\"Btn" << i << "\" src=\"Button\" xy=\"" << 40 + (i % 6) * 260 << "," << 500 + (i / 6) * 80
        << "\" title=\"Button " << i << "\"/>\n";
  xml << "  <list name=\"List\" xy=\"1300,500\" size=\"600,500\" lineGap=\"8\" defaultItem=\"Cell\">\n";
  for (int i = 0; i < 12; ++i) xml << "    <item name=\"Cell" << i << "\" title=\"Cell " << i << "\"/>\n";
  xml << "  </list>\n</component>\n";
  return xml.str();
}

// Builds a throwaway package on disk, then an engine with a scene and a UI root. The engine gets
// no platform, so a benchmark drives the frames itself through UpdateFrame. Both font files must
// be installed at the paths given here.
struct Fixture {
  Fixture() {
    const auto package = folder / "BenchUI";
    std::filesystem::create_directories(package);
    for (const char* file : {"Button.xml", "Cell.xml", "frame.png"})
      std::filesystem::copy_file(kTestPackage / file, package / file);
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before AddPackage below is given the folder.
    std::ofstream(package / "Panel80.xml") << BenchPanelXml();
    engine = std::make_unique<engine::Engine>(nullptr, engine::Paths{folder / "game", folder / "data"});
    auto& scene = engine->SetScene(std::make_unique<engine::Scene>(*engine, "bench"));
    root = scene.CreateObject("UI")->AddComponent<toolkit::UIRoot>();
    toolkit = &toolkit::UIToolkit::Of(*engine);
    toolkit->fonts().RegisterFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    toolkit->fonts().RegisterFont("CJK", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    toolkit->fonts().SetDefaultFont("Sans");
    toolkit->packages().AddPackage(package);
  }
  // The engine goes while the temporary folder still exists.
  ~Fixture() { engine.reset(); }
  std::shared_ptr<toolkit::UIComponent> Panel() { return toolkit->packages().CreateObject("BenchUI", "Panel80"); }
  // A frame of the UI root with the pointer resting on a button.
  void UpdateFrame() {
    // Input comes first, so that Dispatch sees this frame's pointer: 200,530 is 160 right of and
    // 30 below Btn0's corner. Layout comes last, to take in whatever Dispatch changed.
    engine->input.BeginFrame();
    engine->input.Pointer({200, 530});
    root->Dispatch(1.0f / 60);
    root->EnsureLayout();
  }

  koma::testing::TempDir temp{"koma-bench-toolkit"};
  // Initialised from temp, so it must stay declared after it.
  const std::filesystem::path folder = temp.path();
  std::unique_ptr<engine::Engine> engine;
  // Not owned: the scene's object holds the root, so this pointer is no good once the engine is
  // reset.
  toolkit::UIRoot* root = nullptr;
  toolkit::UIToolkit* toolkit = nullptr;
};

// Counts the object passed in as well as everything below it, so the figure for a panel includes
// its root and any parts inside buttons and cells, not just the 80 elements written in the XML.
int CountElements(const toolkit::UIObject& o) {
  int n = 1;
  for (auto& child : o.children()) n += CountElements(*child);
  return n;
}

void BM_PanelUpdateIdle(benchmark::State& state) {
  Fixture f;
  auto panel = f.Panel();
  f.root->AddPanel(panel, 0);
  // The first layout of the new panel is paid for here, outside the timed loop.
  f.UpdateFrame();
  for (auto _ : state) f.UpdateFrame();
  state.counters["elements_in_tree"] = CountElements(*panel);
}
BENCHMARK(BM_PanelUpdateIdle)->Unit(benchmark::kMicrosecond);

void BM_PanelUpdateOneTextChanging(benchmark::State& state) {
  Fixture f;
  auto panel = f.Panel();
  f.root->AddPanel(panel, 0);
  f.UpdateFrame();
  toolkit::UIObject* text = panel->GetChild("Text5");
  int n = 0;
  for (auto _ : state) {
    // The rising number makes every string differ from the last, so no frame can pass as
    // unchanged.
    text->SetText("Typed text, frame " + std::to_string(++n));
    f.UpdateFrame();
  }
}
BENCHMARK(BM_PanelUpdateOneTextChanging)->Unit(benchmark::kMicrosecond);

// Drawing, measured apart: texts rasterised once, then each frame walks the tree and
// submits its quads to the offscreen renderer.
void BM_PanelDraw(benchmark::State& state) {
  Fixture f;
  std::string error;
  auto device = engine::CreateSdlRenderDevice({}, &error);
  if (!device) return state.SkipWithError(error.c_str());
  auto panel = f.Panel();
  f.root->AddPanel(panel, 0);
  f.UpdateFrame();
  f.root->LateUpdate();
  auto* camera = f.root->gameObject().GetComponent<engine::Camera>();
  auto target = engine::RenderTexture::Create(1920, 1080);
  camera->SetTargetTexture(target);
  // One untimed draw first, so that first-use work stays out of the loop. The loop then draws
  // without UpdateFrame, leaving dispatch and layout out of the time.
  engine::RenderCamera(*device, *camera);
  for (auto _ : state) engine::RenderCamera(*device, *camera);
  state.counters["draw_calls"] = f.root->lastDrawCount();
  state.SetLabel(engine::SdlRendererName(*device));
}
BENCHMARK(BM_PanelDraw)->Unit(benchmark::kMicrosecond);

void BM_CreatePanelFromPackage(benchmark::State& state) {
  Fixture f;
  // The panel is dropped within the same iteration, so the time covers its destruction too.
  for (auto _ : state) benchmark::DoNotOptimize(f.Panel());
}
BENCHMARK(BM_CreatePanelFromPackage)->Unit(benchmark::kMicrosecond);

void BM_LoadTranslationTable200(benchmark::State& state) {
  Fixture f;
  std::ostringstream xml;
  xml << "<translations>\n";
  for (int c = 0; c < 20; ++c) {
    xml << "  <component name=\"Component" << c << "\">\n";
    for (int e = 0; e < 10; ++e)
      xml << "    <text element=\"Text" << e << "\">翻訳されたテキスト " << c << "-" << e << "</text>\n";
    xml << "  </component>\n";
  }
  xml << "</translations>\n";
  const std::string text = xml.str();
  // Every pass loads the same 20 × 10 keys into the same table without clearing it; "entries" is
  // the table's size after the last pass.
  for (auto _ : state) benchmark::DoNotOptimize(f.toolkit->translations().LoadFromXml(text));
  state.counters["entries"] = double(f.toolkit->translations().size());
}
BENCHMARK(BM_LoadTranslationTable200)->Unit(benchmark::kMicrosecond);

void BM_LayoutChineseLine(benchmark::State& state) {
  Fixture f;
  std::string line;
  for (int i = 0; i < 10; ++i) line += "我们今天去公园散步，然后回家。";
  // Fetched before the loop, so only the layout of the 150 characters (10 × 15) is timed.
  toolkit::FontFace* face = f.toolkit->fonts().Face("CJK", 28);
  for (auto _ : state) benchmark::DoNotOptimize(toolkit::LayoutText(face, line, 1400, 4));
}
BENCHMARK(BM_LayoutChineseLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
