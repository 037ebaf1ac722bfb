// Measuring the story's lines and names on the text board, language by language.
#include "tools/story/text_fit_lint.h"

#include <array>
#include <map>
#include <optional>
#include <string>

#include "engine/core/assets.h"
#include "game/data/story/dialog_markers.h"
#include "game/shell/lang_ctrl.h"
#include "toolkit/package/package_desc.h"
#include "toolkit/text/color_markup.h"
#include "toolkit/text/font_registry.h"
#include "toolkit/text/text_fitting.h"

namespace koma::tools {
namespace {

// The board as the in-game UI finds it: the element "DirectorText" of the package's
// "BtnDirectorBtm", whose component holds the fields.
constexpr const char* kUiPackageFolder = "AVGUI";
constexpr const char* kBoardBar = "BtnDirectorBtm";
constexpr const char* kBoard = "DirectorText";

// One text field's font and box, in the terms FitText takes; `markup` tells whether color markup
// must be stripped before measuring.
struct BoardField {
  std::string family;
  int fontSize = 0, lineGap = 0, width = 0, height = 0;
  bool markup = false;
};

struct Board {
  std::optional<BoardField> text, name;
};

// The first element of that name wins. The pointer leads into `component`, which must outlive it.
const toolkit::ElementDesc* ElementNamed(const toolkit::ComponentDesc& component, std::string_view name) {
  for (const toolkit::ElementDesc& e : component.elements)
    if (e.name == name) return &e;
  return nullptr;
}

std::optional<BoardField> FieldOf(const toolkit::ComponentDesc& board, std::string_view name) {
  const toolkit::ElementDesc* e = ElementNamed(board, name);
  // An element of another kind counts as absent, so its check is skipped and not reported.
  if (!e || (e->kind != toolkit::ElementKind::kText && e->kind != toolkit::ElementKind::kRichText)) return std::nullopt;
  // Sizes lose any fraction, 300.5 becoming 300. An explicit markup setting wins; without one,
  // rich text has markup on and plain text has it off.
  return BoardField{e->font,
                    e->fontSize,
                    e->lineGap,
                    static_cast<int>(e->size.x),
                    static_cast<int>(e->size.y),
                    e->markup.value_or(e->kind == toolkit::ElementKind::kRichText)};
}

// Follows the bar's file to the board element, then that element's `src` to the file with the
// fields. A missing file, a parse error or an empty `src` gives nothing, which turns the whole
// check off.
std::optional<Board> ReadBoard(const std::filesystem::path& gameDir) {
  const auto package = gameDir / kUiPackageFolder;
  if (!std::filesystem::is_regular_file(package / (std::string(kBoardBar) + ".xml"))) return std::nullopt;
  const toolkit::ComponentDesc bar =
      toolkit::ParseComponentFile(package / (std::string(kBoardBar) + ".xml"), kBoardBar);
  const toolkit::ElementDesc* board = ElementNamed(bar, kBoard);
  if (!bar.error.empty() || !board || board->src.empty()) return std::nullopt;
  const auto file = package / (board->src + ".xml");
  if (!std::filesystem::is_regular_file(file)) return std::nullopt;
  const toolkit::ComponentDesc fields = toolkit::ParseComponentFile(file, board->src);
  if (!fields.error.empty()) return std::nullopt;
  return Board{FieldOf(fields, "Text"), FieldOf(fields, "Name")};
}

// The line a dialogue text puts on the board; none for a marker that shows no line.
std::optional<std::string> ShownLine(const std::string& text) {
  const game::DialogMarker marker = game::ParseDialogMarker(text);
  // Only the line carried by a jump marker is measured, not the marker's full text.
  if (const auto* jump = std::get_if<game::JumpMarker>(&marker)) return jump->line;
  if (std::holds_alternative<game::DialogueLine>(marker)) return text;
  return std::nullopt;
}

size_t CodePoints(std::string_view text) {
  size_t n = 0;
  // Counts every UTF-8 byte except continuation bytes (10xxxxxx): "é" is C3 A9, where only C3
  // counts, giving 1. A combining accent counts as a character of its own.
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Each problem is reported once, with every language it is found in: a text given for all
// languages at once is one line of the source.
class TextFitLinter {
 public:
  TextFitLinter(const Board& board, const std::string& databaseName) : board_(board), databaseName_(databaseName) {}

  void Row(toolkit::FontRegistry& fonts, const StoryRow& row, int language) {
    if (const std::optional<std::string> line = ShownLine(TextOf(row, DialogColumn(language)))) {
      // Taken from the raw line, so color markup counts too. A line of 1000 passes and one of 1001
      // is reported, even when the board has no text field.
      const size_t length = CodePoints(*line);
      // A line that long cannot fit either: its length is the one cause to tell of.
      if (length > kLongestSensibleLine)
        Report(row, DialogColumn(language), language,
               "line is " + std::to_string(length) + " characters long (more than " +
                   std::to_string(kLongestSensibleLine) + "): typing it takes minutes; split it over several cuts");
      else if (board_.text)
        Measure(fonts, row, DialogColumn(language), language, *board_.text, *line, "line", "the text board");
    }
    // Checked apart from the line, so a name is measured even on a row whose marker shows no line.
    const std::string& name = TextOf(row, NameColumn(language));
    if (board_.name && !name.empty())
      Measure(fonts, row, NameColumn(language), language, *board_.name, name, "name \"" + name + "\"",
              "its name plate");
  }

  // Moves the locations out of `found_`, so call it once, after the last Row. The languages are
  // joined in only here, when each list is complete.
  std::vector<Diagnostic> Take() {
    std::vector<Diagnostic> out;
    for (Problem& p : found_) out.push_back({std::move(p.where), p.head + "the " + p.languages + " " + p.subject});
    return out;
  }

 private:
  struct Problem {
    SourceLocation where;
    std::string head, subject, languages;  // the message: head, "the", languages, subject
  };

  void Measure(toolkit::FontRegistry& fonts, const StoryRow& row, int column, int language, const BoardField& field,
               const std::string& text, const std::string& what, const char* where) {
    // Markup is not drawn, so leaving it in would make the text measure too long.
    const std::string plain = field.markup ? toolkit::ParseColorMarkup(text).plain : text;
    const toolkit::FittedText fitted =
        toolkit::FitText(fonts, field.family, plain, field.fontSize, field.width, field.height, field.lineGap);
    // Without a face there is nothing to measure with. A text fits only if it kept the field's
    // size and lost nothing; one cut off at an unchanged size is still reported.
    if (!fitted.face || (fitted.fontSize == field.fontSize && !fitted.layout.truncated)) return;
    const std::string box = std::to_string(field.width) + " x " + std::to_string(field.height) + " at " +
                            std::to_string(field.fontSize) + " px";
    Report(row, column, language,
           what + " does not fit " + where + " (" + box + "): " +
               (fitted.layout.truncated
                    ? "even at the smallest size, " + std::to_string(fitted.fontSize) + " px, its end is cut off"
                    : "it is drawn at " + std::to_string(fitted.fontSize) + " px"));
  }

  // At the line that gave the column's text, or at the row in the database.
  void Report(const StoryRow& row, int column, int language, const std::string& subject) {
    const bool fromSource = !row.where.file.empty();
    Problem problem{fromSource ? row.WhereOf(column) : SourceLocation{databaseName_, 0},
                    fromSource ? "" : "directorText id " + std::to_string(row.id()) + ": ", subject,
                    kLanguageCodes[language]};
    // Languages are left out of the key so that equal findings merge. The drawn size is part of
    // the message: two languages shrunk to 20 px share one problem, a third at 18 px gets its own.
    // For database rows, the id in the head keeps rows apart.
    const std::string key =
        problem.where.file + "\n" + std::to_string(problem.where.line) + "\n" + problem.head + problem.subject;
    // The size before the push is the index the new problem will get. An index stays right when
    // the vector grows, where a pointer would not.
    auto [at, fresh] = index_.try_emplace(key, found_.size());
    if (fresh) found_.push_back(std::move(problem));
    else found_[at->second].languages += std::string(", ") + kLanguageCodes[language];
  }

  // Both are references, so the board and the name must outlive the linter.
  const Board& board_;
  const std::string& databaseName_;
  std::vector<Problem> found_;
  std::map<std::string, size_t> index_;  // of found_, by place and message
};

}  // namespace

std::vector<Diagnostic> LintTextFits(const Story& story, const std::filesystem::path& gameDir,
                                     const std::string& databaseName) {
  const std::optional<Board> board = ReadBoard(gameDir);
  // One field is enough to go on; Row skips the check of the other.
  if (!board || (!board->text && !board->name)) return {};
  const engine::Assets assets(gameDir);
  // One registry per language, indexed by language number, so the same family name can lead to
  // different fonts in each.
  std::array<toolkit::FontRegistry, 4> fonts;  // of each language
  std::vector<int> languages;                  // those with fonts: without, the player draws no text
  for (int language = 0; language < 4; ++language) {
    game::RegisterUILanguageFonts(assets, fonts[size_t(language)], language, [](const std::string&) {});
    // A language counts as having fonts when the default UI family has a file; messages from
    // registering are dropped.
    if (!fonts[size_t(language)].FileOf(game::kUiDefaultFontFamily).empty()) languages.push_back(language);
  }
  TextFitLinter linter(*board, databaseName);
  // Rows outside, languages inside: problems come out in story order, and each one lists its
  // languages in index order.
  for (const StoryRow& row : story.rows[kTextTable])
    if (CountsAsTextLine(row))
      for (int language : languages) linter.Row(fonts[size_t(language)], row, language);
  return linter.Take();
}

}  // namespace koma::tools
