// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the page from its template with the window's texts and limits,
// taken from the window's layout table, and the bounds of the tables'
// quantities, taken from tables/, so that the page never holds a copy of
// its own:
//
//   {{Name}}                        the control's caption or help text
//   {{Name.maxlength}}              ` maxlength="N"`, or nothing without a limit
//   {{Name.wholeNumbers}}           ` data-whole-numbers` for a field of whole numbers
//   {{Name.checked}}                ` checked` for the radio button checked at first
//   {{Name.accessibleName}}         the name given to assistive technology
//   {{Name.accessibleDescription}}  what a control does
//   {{tables.QUANTITY}}             "de 0 à 99": the bounds of loss, traffic,
//                                   lines, holding or a model's option (wait)
//   {{tables.models}}               the loss models' choices and entries
//   {{records.formats}}             an <option> for each export format
//   {{records.days}}                the bounds of --days and its default
//   {{records.maxDuration}}         --max-duration's default (h:mm:ss)
//   {{plans.codecs}}, {{plans.links}}  an <option> for each codec, each link
//   {{plans.calls}}, {{plans.ptime}}, {{plans.opus}}  the bounds of bandwidth's numbers
//   {{plans.minutes}}, {{plans.callsPerDay}}, {{plans.meanDuration}},
//   {{plans.share}}                 the bounds of daily's numbers
//
// Texts are escaped for HTML. A placeholder that names no control or no
// property, or a control whose text the template never shows, stops the
// build with a message.
//
//   page_texts TEMPLATE PAGE
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "layout.h"
#include "plans/bandwidth.h"
#include "plans/daily.h"
#include "records/formats.h"
#include "records/session.h"
#include "tables/arguments.h"
#include "tables/model.h"

namespace {

using lignomat::layout::Control;

std::string Escaped(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// What a placeholder's property gives, or nothing when there is no such
// property.
std::optional<std::string> Property(const Control& control, std::string_view property) {
  if (property.empty()) return Escaped(control.text);
  if (property == "maxlength")
    return control.maxLength > 0 ? " maxlength=\"" + std::to_string(control.maxLength) + "\"" : "";
  if (property == "wholeNumbers") return control.finer.wholeNumbers ? " data-whole-numbers" : "";
  if (property == "checked") return control.finer.checked ? " checked" : "";
  if (property == "accessibleName") return Escaped(control.finer.accessibleName);
  if (property == "accessibleDescription") return Escaped(control.finer.accessibleDescription);
  return std::nullopt;
}

// "de 0 à 99", the bounds of a quantity of the tables, or nothing for a
// name that is none.
std::optional<std::string> Bounds(std::string_view name) {
  using namespace lignomat::tables;
  const std::pair<std::string_view, const Quantity*> quantities[]{
      {"loss", &kLoss}, {"traffic", &kTraffic}, {"lines", &kLines}, {"holding", &kHolding}};
  for (const auto& [known, quantity] : quantities) {
    if (known == name) return BoundsText(*quantity, u'.');
  }
  for (const ModelKind& kind : ModelKinds()) {
    if (!kind.option.empty() && kind.option == name) return BoundsText(*kind.value, u'.');
  }
  return std::nullopt;
}

// An entry of the models' fieldset: its label and its text field.
std::string ModelEntry(std::string_view option, const std::string& label, bool whole) {
  const std::string id = "table-" + std::string(option);
  return "      <p class=\"entry\" id=\"" + id + "-entry\" hidden>\n        <label for=\"" + id + "\">" +
         Escaped(label) + "</label>\n        <input id=\"" + id + "\" type=\"text\" inputmode=\"" +
         (whole ? "numeric" : "decimal") + "\" autocomplete=\"off\" spellcheck=\"false\">\n      </p>\n";
}

// The choices of the tables' loss model, one per model of the table, then
// the entry of each one's option and of the holding time. A choice says
// whether its model takes the holding time (data-holding).
std::string ModelChoices() {
  using namespace lignomat::tables;
  std::string choices;
  std::string entries;
  std::string holdingNote;
  for (const ModelKind& kind : ModelKinds()) {
    choices.append("      <label><input type=\"radio\" name=\"table-model\" value=\"").append(kind.option);
    choices.append(kind.holding == HoldingUse::None ? "\"" : "\" data-holding");
    choices.append(kind.option.empty() ? " checked> " : "> ")
        .append(Escaped(kind.label))
        .append("</label>\n");
    if (kind.option.empty()) continue;
    std::string label = std::string(kind.entry) + " (" + BoundsText(*kind.value, u'.');
    if (kind.target != &kLoss)
      label.append(" ; pertes visées ").append(BoundsText(*kind.target, u'.')).append(" %");
    entries += ModelEntry(kind.option, label + ")", kind.value->whole);
    if (kind.holding == HoldingUse::BeyondZero)
      holdingNote.append(" ; sans objet pour une ").append(kind.value->name).append(" de 0");
  }
  const std::string all =
      choices + entries +
      ModelEntry(kHoldingOption,
                 "Durée moyenne des appels, en secondes (" + BoundsText(kHolding, u'.') + holdingNote + ")",
                 false);
  return all.substr(0, all.size() - 1);  // the template ends the line
}

// What the page's reading of call records shows of the companion's, or
// nothing for a name that is none.
std::optional<std::string> RecordsText(std::string_view name) {
  const lignomat::records::RecordsOptions defaults;
  if (name == "formats") {
    // One choice per name, with the layouts it reads.
    std::string options;
    for (const lignomat::records::ExportFormat& format : lignomat::records::ExportFormats()) {
      if (lignomat::records::FindFormat(format.name) != &format) continue;
      const std::string sources = lignomat::records::FormatLayouts(format.name);
      options.append("<option value=\"").append(Escaped(format.name)).append("\">");
      options.append(Escaped(format.name)).append(" (").append(Escaped(sources)).append(")</option>");
    }
    return options;
  }
  if (name == "days")
    return lignomat::tables::BoundsText(lignomat::records::kDays, u'.') + ", " +
           std::to_string(defaults.days) + " par défaut";
  if (name == "maxDuration") return lignomat::records::FormatDuration(defaults.maxDuration);
  return std::nullopt;
}

// An <option> for each item of a table (a codec, a link): its word, its name.
template <class Items>
std::string Choices(const Items& items) {
  std::string options;
  for (const auto& item : items)
    options.append("<option value=\"")
        .append(item.word)
        .append("\">")
        .append(Escaped(item.name))
        .append("</option>");
  return options;
}

// What the page's bandwidth shows of the companion's: a choice per codec
// and link, the bounds of its numbers; nothing for a name that is none.
std::optional<std::string> PlansText(std::string_view name) {
  using namespace lignomat::plans;
  if (name == "codecs") return Choices(Codecs()) + "<option value=\"opus\">Opus</option>";
  if (name == "links") return Choices(Links());
  const std::pair<std::string_view, const lignomat::tables::Quantity*> quantities[]{
      {"calls", &kCalls},
      {"ptime", &kPtime},
      {"opus", &kOpusRate},
      {"minutes", &kMinutesPerDay},
      {"callsPerDay", &kCallsPerDay},
      {"meanDuration", &kMeanDuration},
      {"share", &kBusyHourShare}};
  for (const auto& [known, quantity] : quantities)
    if (known == name) return lignomat::tables::BoundsText(*quantity, u'.');
  return std::nullopt;
}

// The template with every placeholder filled; `shown` collects the
// controls whose text it shows. Nothing when a placeholder is wrong.
std::optional<std::string> Filled(std::string_view page, std::set<std::string_view>& shown) {
  std::string filled;
  for (std::size_t open; (open = page.find("{{")) != std::string_view::npos;) {
    const std::size_t close = page.find("}}", open);
    if (close == std::string_view::npos) {
      std::cerr << "page_texts : « {{ » sans « }} »\n";
      return std::nullopt;
    }
    const std::string_view placeholder = page.substr(open + 2, close - open - 2);
    const std::size_t dot = placeholder.find('.');
    const std::string_view name = placeholder.substr(0, dot);
    const std::string_view property = dot == std::string_view::npos ? "" : placeholder.substr(dot + 1);
    const Control* control = lignomat::layout::Find(name);
    const std::optional<std::string> value = placeholder == "tables.models" ? ModelChoices()
                                             : name == "tables"             ? Bounds(property)
                                             : name == "records"            ? RecordsText(property)
                                             : name == "plans"              ? PlansText(property)
                                             : control                      ? Property(*control, property)
                                                                            : std::nullopt;
    if (!value) {
      std::cerr << "page_texts : {{" << placeholder << "}} ne nomme rien de la fenêtre\n";
      return std::nullopt;
    }
    if (control && property.empty()) shown.insert(control->name);
    filled.append(page.substr(0, open)).append(*value);
    page = page.substr(close + 2);
  }
  return filled.append(page);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage : page_texts MODELE PAGE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::set<std::string_view> shown;
  const std::optional<std::string> filled = Filled(page, shown);
  if (!in || !filled) return 1;
  bool complete = true;
  for (const Control& control : lignomat::layout::Controls()) {
    const bool showsText = control.kind != lignomat::layout::Kind::Edit &&
                           control.kind != lignomat::layout::Kind::Panel && !control.text.empty();
    if (showsText && !shown.contains(control.name)) {
      std::cerr << "page_texts : la page ne montre pas le texte de " << control.name << "\n";
      complete = false;
    }
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << *filled;
  return complete && out.flush() ? 0 : 1;
}
