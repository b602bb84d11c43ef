// Escape held when a processing run starts: the run goes through run control
// and the engine in this process, since another process cannot be told that
// the key is held.
#include <gtest/gtest.h>

#include "e2e_support.h"
#include "ui/forms.h"

namespace k524::e2e {
namespace {

class EscapeHeld : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetEscapeKeyForTesting(platform::KeyOverride::Held); }
  void TearDown() override { platform::SetEscapeKeyForTesting(platform::KeyOverride::None); }
};

std::string RunInProcess(const std::string& input, const HostSettings& s) {
  test::TempDir dir;
  test::WriteBytes(dir / "k524.dat", SettingsFile(s));
  test::WriteBytes(dir / "JWC_TEMP.TXT", input);
  TForm2 form2;
  TForm1 form1(test::ToText(dir / "k524"), {u"1"}, form2);
  form1.FormShow();
  EXPECT_EQ(form1.ExitCode, 0);
  return test::ReadBytes(dir / "JWC_TEMP.TXT");
}

TEST_F(EscapeHeld, ChainModeDrawsNothing) {
  const std::string input = test::CrLf({"hq", "lg0", "ly0", "lc2", "lt1", "hp1 100 100",
                                        "hp2 150 110", "100 100 200 100", "200 100 200 200"});
  EXPECT_EQ(RunInProcess(input, {.dist = 10, .cnt = 5}), test::CrLf({"lg0", "ly0"}));
}

TEST_F(EscapeHeld, CircleModeDrawsNothing) {
  const std::string input =
      test::CrLf({"hq", "lg0", "ly0", "lc2", "lt1", "hp1 110 100", "hp2 120 100", "ci 100 100 10"});
  EXPECT_EQ(RunInProcess(input, {.dist = 2, .cnt = 1}), test::CrLf({"lg0", "ly0"}));
}

}  // namespace
}  // namespace k524::e2e
