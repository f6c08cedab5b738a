#include "report/finding_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace profiler {
namespace {

using finding::fillText;
using finding::ruleOfText;
using finding::ruleTexts;

std::size_t holes(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("{}"); at != std::string_view::npos; at = text.find("{}", at + 2))
    ++count;
  return count;
}

// A finding's line names its rule by its text alone, whatever the values in it hold: the text of
// another rule, the pieces of its own, nothing at all.
TEST(FindingTexts, EveryTextLeadsBackToItsRuleWhateverItsValuesHold) {
  std::vector<std::string> tricky = {"Speakers", "", "' is muted. Unmute it", "{}", "'", "' of '"};
  for (const finding::RuleText& rule : ruleTexts()) tricky.emplace_back(rule.text);
  for (const finding::RuleText& rule : ruleTexts()) {
    for (const std::string& value : tricky) {
      SCOPED_TRACE(std::string(rule.rule) + " with \"" + value + "\"");
      const std::vector<std::string> values(holes(rule.text), value);
      const std::string_view found = ruleOfText(fillText(rule.text, values));
      // A value may make the text fit no rule; never another one.
      EXPECT_TRUE(found == rule.rule || found.empty()) << found;
      if (value.find('\'') == std::string::npos && value.find("{}") == std::string::npos &&
          value.size() < 20) {
        EXPECT_EQ(found, rule.rule);
      }
    }
  }
}

TEST(FindingTexts, ATextOfNoRuleNamesNone) {
  for (std::string_view text :
       {"", "The master volume of 'x' is loud.", "The sound output 'x' is loud.",
        "Problem:\tMuted.", "No problems found."}) {
    EXPECT_EQ(ruleOfText(text), "") << text;
  }
}

TEST(FindingTexts, FillsTheValuesInOrder) {
  const std::vector<std::string> values = {"a", "b"};
  EXPECT_EQ(fillText("{} and {}.", values), "a and b.");
  EXPECT_EQ(fillText("{} and {} and {}", values), "a and b and ");
  EXPECT_EQ(fillText("none", values), "none");
}

// What keeps a line from fitting another rule's text whatever its values hold: no two rules'
// texts, earlier releases' included, share both the text before the first value and the text after
// the last.
TEST(FindingTexts, NoTwoRulesTextsBeginAndEndAlike) {
  std::vector<finding::RuleText> all(ruleTexts().begin(), ruleTexts().end());
  all.insert(all.end(), finding::formerRuleTexts().begin(), finding::formerRuleTexts().end());
  auto begin = [](std::string_view text) { return text.substr(0, text.find("{}")); };
  auto end = [](std::string_view text) {
    const std::size_t last = text.rfind("{}");
    return last == std::string_view::npos ? text : text.substr(last + 2);
  };
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      if (all[i].rule == all[j].rule) continue;
      SCOPED_TRACE(std::string(all[i].rule) + " and " + std::string(all[j].rule));
      EXPECT_FALSE(begin(all[i].text) == begin(all[j].text) &&
                   end(all[i].text) == end(all[j].text));
    }
  }
}

TEST(FindingTexts, TheTextsOfTheLastReleaseStillNameTheirRules) {
  for (const finding::RuleText& former : finding::formerRuleTexts()) {
    SCOPED_TRACE(former.rule);
    const std::vector<std::string> values(holes(former.text), "Speakers");
    EXPECT_EQ(ruleOfText(fillText(former.text, values)), former.rule);
  }
  EXPECT_EQ(ruleOfText("The master volume of 'Master' is muted. Unmute it in your computer's "
                       "sound settings."),
            finding::rule::kOutputMuted);
}

TEST(FindingTexts, RuleIdsAreUnique) {
  for (std::size_t i = 0; i < ruleTexts().size(); ++i) {
    for (std::size_t j = i + 1; j < ruleTexts().size(); ++j) {
      EXPECT_NE(ruleTexts()[i].rule, ruleTexts()[j].rule);
    }
  }
}

}  // namespace
}  // namespace profiler
