// Playthroughs of `koma play --headless` in the player's terms: the steps (clicks on UI objects
// by their path of names, keys, the wheel, typing, waits, conditions, screenshots and state
// reports) built in order and written as the input script's JSON lines, the format that
// engine/backends/headless/input_script.h reads; and a run of the built `koma` on them that
// gives its exit code, its output and the reports its steps wrote, parsed.
//
//   Playthrough().Click("BtnDirectorBtm/BtnSave").Key("Return").Wait(1.0).UntilCut(17)
//       .Screenshot("x").Report("y")
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "tests/support/child_process.h"

namespace koma::testing {

class Playthrough {
 public:
  Playthrough& Frames(int count) { return Add({{"frames", count}}); }
  Playthrough& Wait(double seconds) { return Add({{"wait", seconds}}); }
  // Keys by the names the script takes ("Return", "Left Ctrl", "Escape", ...).
  Playthrough& Key(const std::string& name) { return Add({{"key", name}}); }  // pressed for one frame
  Playthrough& Down(const std::string& name) { return Add({{"down", name}}); }
  Playthrough& Up(const std::string& name) { return Add({{"up", name}}); }
  Playthrough& Hold(const std::string& name, double seconds) { return Add({{"hold", name}, {"seconds", seconds}}); }
  // UI objects by their path of names from the UI root ("BtnDirectorBtm/BtnSave").
  Playthrough& Click(const std::string& path) { return Add({{"click", path}}); }
  Playthrough& RightClick(const std::string& path) { return Add({{"right_click", path}}); }
  Playthrough& ClickAt(double x, double y) { return Add({{"click_xy", {x, y}}}); }  // design units
  Playthrough& Wheel(double dy) { return Add({{"wheel", dy}}); }
  Playthrough& Type(const std::string& text) { return Add({{"type", text}}); }
  // Waits until the condition holds; without a timeout the script's default applies.
  Playthrough& UntilScene(const std::string& name, std::optional<double> timeout = {}) {
    return Until({{"scene", name}}, timeout);
  }
  Playthrough& UntilCut(int cut, std::optional<double> timeout = {}) { return Until({{"cut", cut}}, timeout); }
  Playthrough& UntilLog(const std::string& text, std::optional<double> timeout = {}) {
    return Until({{"log", text}}, timeout);
  }
  // Waits until the component `type` has the field `name` (as a report names it) equal to
  // `value` (a number, text or bool).
  Playthrough& UntilField(const std::string& type, const std::string& name, nlohmann::json value,
                          std::optional<double> timeout = {}) {
    return Until({{"field", {{"component", type}, {"name", name}, {"equals", std::move(value)}}}}, timeout);
  }
  Playthrough& Screenshot(const std::string& name) { return Add({{"screenshot", name}}); }
  Playthrough& Report(const std::string& name) {
    reports_.push_back(name);
    return Add({{"report", name}});
  }
  Playthrough& Quit() { return Add({{"quit", true}}); }  // the platform's quit request
  Playthrough& Exit(int code) { return Add({{"exit", code}}); }
  // The input script: one JSON line per step.
  std::string Script() const {
    std::string script;
    for (const auto& step : steps_) script += step.dump() + "\n";
    return script;
  }
  const std::vector<std::string>& reports() const { return reports_; }  // the names asked for

 private:
  Playthrough& Add(nlohmann::json step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  Playthrough& Until(nlohmann::json condition, std::optional<double> timeout) {
    nlohmann::json step = {{"until", std::move(condition)}};
    if (timeout) step["timeout"] = *timeout;
    return Add(std::move(step));
  }

  std::vector<nlohmann::json> steps_;
  std::vector<std::string> reports_;
};

// A finished run: the process's exit code and output, and the reports its steps asked for.
struct PlaythroughResult : ChildResult {
  std::map<std::string, nlohmann::json> reports;  // by name; null for one that was not written

  const nlohmann::json& Report(const std::string& name) const {
    static const nlohmann::json kNone;
    const auto found = reports.find(name);
    return found == reports.end() ? kNone : found->second;
  }
};

// A JSON file parsed; null when it cannot be read or parsed.
inline nlohmann::json ReadJson(const std::filesystem::path& file) {
  auto bytes = engine::ReadFileBytes(file);
  if (!bytes) return nullptr;
  return nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
}

// Writes the playthrough's script to `scriptFile` and runs the built `koma` with `args` (the
// command and its options, `--headless` and the screenshot folder `outputFolder` among them)
// and `--input` the script, waiting for it as `wait` says (by default killed after 60 s).
inline PlaythroughResult RunPlaythrough(const Playthrough& playthrough, const std::filesystem::path& scriptFile,
                                        std::vector<std::string> args, const std::filesystem::path& outputFolder,
                                        const ChildWait& wait = {}, const std::vector<std::string>& environment = {}) {
  const std::string script = playthrough.Script();
  std::filesystem::create_directories(scriptFile.parent_path());
  PlaythroughResult result;
  if (!engine::WriteFileAtomically(scriptFile, script)) {
    result.err = scriptFile.string() + ": cannot be written";
    return result;
  }
  args.insert(args.begin(), (std::filesystem::path(KOMA_BINARY_DIR) / "koma").string());
  args.insert(args.end(), {"--input", scriptFile.string()});
  static_cast<ChildResult&>(result) = ChildProcess::Start(args, ChildOutput::kCollect, environment).Wait(wait);
  for (const std::string& name : playthrough.reports())
    result.reports[name] = ReadJson(outputFolder / (name + ".json"));
  return result;
}

}  // namespace koma::testing
