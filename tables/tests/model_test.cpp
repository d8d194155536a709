// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/model.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "numtext/utf.h"

namespace lignomat::tables {
namespace {

// The highest value the option takes, as typed.
std::string Highest(const Quantity& bounds) {
  return Utf16ToUtf8(WriteDecimal(bounds.high, u'.'));
}

ModelOptions Chosen(const ModelKind& kind) {
  ModelOptions options{{std::string(kind.option), Highest(*kind.value)}};
  if (kind.holding != HoldingUse::None) options[std::string(kHoldingOption)] = "180";
  return options;
}

// Each option chooses its own model, whose column note and loss it gives.
TEST(ModelKinds, EachOptionChoosesItsModel) {
  for (const ModelKind& kind : ModelKinds()) {
    if (kind.option.empty()) continue;
    SCOPED_TRACE(std::string(kind.option));
    const auto read = ReadModel(Chosen(kind), ArgumentSeparator{u'.'});
    ASSERT_TRUE(std::holds_alternative<Model>(read));
    const Model& model = std::get<Model>(read);
    EXPECT_EQ(model.kind, &kind);
    EXPECT_TRUE(model.Chosen());
    EXPECT_NE(ModelNote(model), "");
    EXPECT_NE(model.loss, ErlangBModel());
  }
  const auto none = ReadModel({}, ArgumentSeparator{u'.'});
  ASSERT_TRUE(std::holds_alternative<Model>(none));
  EXPECT_FALSE(std::get<Model>(none).Chosen());
}

// Two models at once are refused, whichever two, naming the later option
// and those before it.
TEST(ModelKinds, OneModelAtATime) {
  for (const ModelKind& first : ModelKinds()) {
    for (const ModelKind& second : ModelKinds()) {
      if (&first >= &second || first.option.empty()) continue;
      ModelOptions options = Chosen(first);
      options.merge(Chosen(second));
      const auto read = ReadModel(options, ArgumentSeparator{u'.'});
      ASSERT_TRUE(std::holds_alternative<ArgumentProblems>(read)) << first.option << " " << second.option;
      const std::string& message = std::get<ArgumentProblems>(read).messages.front();
      EXPECT_NE(message.find("--" + std::string(second.option)), std::string::npos) << message;
      EXPECT_NE(message.find("--" + std::string(first.option)), std::string::npos) << message;
      EXPECT_TRUE(message.ends_with(" : un seul modèle à la fois")) << message;
    }
  }
}

// The page's way of writing the options reads each name of the table, and
// nothing else.
TEST(ModelKinds, OptionsAsThePageWritesThem) {
  const auto options = ModelOptionsOf("wait=20;holding=180");
  ASSERT_TRUE(options);
  EXPECT_EQ(options->at("wait"), "20");
  EXPECT_EQ(options->at("holding"), "180");
  EXPECT_FALSE(ModelOptionsOf("waiting=20"));
  EXPECT_FALSE(ModelOptionsOf("wait"));
  for (std::string_view name : ModelOptionNames()) EXPECT_TRUE(ModelOptionsOf(std::string(name) + "=1"));
}

}  // namespace
}  // namespace lignomat::tables
