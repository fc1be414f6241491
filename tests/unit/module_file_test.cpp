/*
 * Tests ChooseModuleFile, which reads "shiori," entries from the alias and descript texts and
 * overwrites the module file name it is given, reporting which text decided and whether that text
 * named a file.
 */
#include <gtest/gtest.h>

#include "tests/case_name.h"
#include "text/module_file.h"

namespace {

using Decider = ModuleFileChoice::Decider;

struct ModuleFileCase {
  const char* name;
  ByteString alias;
  ByteString descript;
  ByteString moduleFile;
  Decider decider;  // which text decided, as the trace reports it
  bool named;       // whether that text had a "shiori" entry
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const ModuleFileCase& c, std::ostream* os) { *os << c.name; }

// As the cases fix it, any non-empty alias decides, even one holding only a line end, so descript
// is read only when the alias is empty. The key is case-sensitive and lines split only at CRLF. A
// value runs to the next comma or CRLF with blanks kept. An empty value before a comma replaces
// the name, but "shiori," at the very end is ignored. The last entry wins.
const ModuleFileCase kModuleFileCases[] = {
    {"NeitherFile", "", "", "shiori.dll", Decider::kNeither, false},
    {"DescriptNamesModule", "", "name,x\r\nshiori,engine.dll\r\n", "engine.dll", Decider::kDescript, true},
    {"AliasWithoutKeyKeepsDefault", "name,x\r\n", "shiori,engine.dll\r\n", "shiori.dll", Decider::kAlias, false},
    {"AliasWins", "shiori,alias.dll", "shiori,descript.dll", "alias.dll", Decider::kAlias, true},
    {"KeyIsCaseSensitive", "", "Shiori,engine.dll", "shiori.dll", Decider::kDescript, false},
    {"LeadingBlankKept", "", "shiori, engine.dll", " engine.dll", Decider::kDescript, true},
    {"EmptyValueReplaces", "", "shiori,,x", "", Decider::kDescript, true},
    {"SeparatorAtEndIgnored", "", "shiori,", "shiori.dll", Decider::kDescript, false},
    {"LfOnlyValueRunsOn", "", "shiori,engine.dll\nname,x", "engine.dll\nname", Decider::kDescript, true},
    {"LfOnlyHidesLaterKey", "", "name,x\nshiori,engine.dll", "shiori.dll", Decider::kDescript, false},
    {"AliasOfBlanksDecides", "\r\n", "shiori,engine.dll", "shiori.dll", Decider::kAlias, false},
    {"LastLineWins", "", "shiori,a.dll\r\nshiori,b.dll\r\n", "b.dll", Decider::kDescript, true},
};

class ChooseModuleFileTest : public testing::TestWithParam<ModuleFileCase> {};

TEST_P(ChooseModuleFileTest, ModuleFile) {
  const ModuleFileCase& c = GetParam();
  // Starting from kDefaultModuleFile makes a text that names nothing show as an unchanged default.
  ByteString moduleFile(kDefaultModuleFile);
  const ModuleFileChoice choice = ChooseModuleFile(c.alias, c.descript, moduleFile);
  EXPECT_EQ(moduleFile, c.moduleFile);
  EXPECT_EQ(choice.decider, c.decider);
  EXPECT_EQ(choice.named, c.named);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChooseModuleFileTest, testing::ValuesIn(kModuleFileCases),
                         CaseName<ModuleFileCase>);

}  // namespace
