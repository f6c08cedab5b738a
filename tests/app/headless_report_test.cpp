/*
 * Runs the command line of the report program against a fake platform and checks its exit code,
 * its two output streams and the files it leaves. A test prepares a FakePlatform, hands it with
 * the arguments to runHeadless, and compares the HeadlessRun that comes back. The fake's written
 * files serve both ways: reports are stored there and --read takes its input from there, so a
 * second run on the same fake can read what the first one wrote. Most tables take a fresh fake for
 * each case, so that no file carries over; the table for many reports shares one set of input
 * files.
 */
#include "app/headless_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_platform.h"
#include "support/headless_run.h"

namespace profiler {
namespace {

using test::HeadlessRun;
using test::runHeadless;

// Covers both ways to give a value, "--name" followed by its text and "--triggers=Start" in one
// argument.
TEST(HeadlessReport, WritesTheReportAndPrintsItsPath) {
  fakes::FakePlatform fake;
  HeadlessRun run = runHeadless(fake, {"--report", "--name", "Jane Q Doe", "--problem", "Crashes",
                                       "--triggers=Start", "--output-dir", "D:\\out"});
  EXPECT_EQ(run.exitCode, kExitWritten);
  // Blanks in the name become underscores in the file name. Standard output holds the path and an
  // LF and nothing else, so a script can take it as it is.
  EXPECT_EQ(run.out, "D:\\out\\090305_Jane_Q_Doe_Trouble.txt\n");
  EXPECT_EQ(fake.files.written.count("D:\\out\\090305_Jane_Q_Doe_Trouble.txt"), 1u);
  // A run without a window leaves the finished report unopened.
  EXPECT_TRUE(fake.viewer.opened.empty());
}

// Message boxes break lines with CR LF; the console gets LF alone.
TEST(HeadlessReport, AFailureMessageReachesTheConsoleInLfLines) {
  fakes::FakePlatform fake;
  // The failure comes when the file is closed, so the run must not count a report as written
  // before that has succeeded.
  fake.files.closeFailure = "No space left on device";
  HeadlessRun run = runHeadless(fake, {"--report", "--name", "Jane", "--problem", "x"});
  // The LF has to follow the full stop directly; with a CR between them the text would not be
  // found.
  EXPECT_NE(run.err.find("could not be created.\n"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;
}

// Each case gives the arguments, the text waiting on standard input and whether that input is a
// terminal. The terminal decides what a missing name or problem means: a question to the user, or
// a usage error that names the option.
TEST(HeadlessReport, ExitCodesAndMessages) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    bool terminal;
    int exitCode;
    std::string errContains;
  };
  // In "terminal input ends" the one line answers the name, and the question for the problem then
  // meets the end of the input, so the error names --problem. An empty name and a blank one are
  // both refused, each with its own message.
  const Case cases[] = {
      {"unknown argument", {"--report", "--bogus"}, "", false, kExitUsage, "unknown argument"},
      {"value missing", {"--report", "--name"}, "", false, kExitUsage, "--name needs a value"},
      {"no name in a script", {"--report", "--problem", "x"}, "", false, kExitUsage, "--name"},
      {"asked on a terminal", {"--report"}, "Jane\nCrashes\n", true, kExitWritten, "Name: "},
      {"terminal input ends", {"--report"}, "Jane\n", true, kExitUsage, "--problem"},
      {"empty name refused",
       {"--report", "--name", "", "--problem", "x"},
       "",
       false,
       kExitUsage,
       "Please enter a name."},
      {"blank name refused",
       {"--report", "--name", "  ", "--problem", "x"},
       "",
       false,
       kExitUsage,
       "You must Enter a name."},
      {"unknown format",
       {"--report", "--format", "xml"},
       "",
       false,
       kExitUsage,
       "--format takes text or json"},
      {"read with report options",
       {"--read", "r.txt", "--name", "Jane"},
       "",
       false,
       kExitUsage,
       "--read converts a report"},
      {"read as text",
       {"--read", "r.txt", "--format=text"},
       "",
       false,
       kExitUsage,
       "--format json only"},
      {"read without a file", {"--read"}, "", false, kExitUsage, "--read needs a value"},
      {"many reports as one document",
       {"--read", "a.txt", "b.txt", "--format", "json"},
       "",
       false,
       kExitUsage,
       "--format jsonl prints many"},
      {"json lines of a new report",
       {"--report", "--name", "J", "--problem", "x", "--format", "jsonl"},
       "",
       false,
       kExitUsage,
       "--format jsonl is for --read"},
      {"a path without --read",
       {"--report", "r.txt"},
       "",
       false,
       kExitUsage,
       "unknown argument: r.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::FakePlatform fake;
    HeadlessRun run = runHeadless(fake, c.args, c.input, c.terminal);
    EXPECT_EQ(run.exitCode, c.exitCode);
    // The "Name: " prompt is looked for here as well: questions go to standard error, which keeps
    // standard output free for the paths.
    EXPECT_NE(run.err.find(c.errContains), std::string::npos) << run.err;
  }
}

// A user asked for the name and the problem is asked for the triggers too; an input that ends
// there leaves them empty. Given on the command line, nothing more is asked.
TEST(HeadlessReport, ATerminalUserIsAskedForTheTriggersToo) {
  // The input holds one line more than is needed where no question for the triggers is due: were
  // it asked all the same, "left" would turn up in the report.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* input;
    const char* triggersLine;
    bool askedForTriggers;
  };
  // An empty --triggers counts as given and stops the question. With name and problem both on the
  // command line, nothing is asked even though the triggers are missing and a terminal is there.
  const Case cases[] = {
      {"answered",
       {"--report"},
       "Jane\nCrashes\nPressing F5\n",
       "Triggers:\tPressing F5\r\n",
       true},
      {"input ends", {"--report"}, "Jane\nCrashes\n", "Triggers:\t\r\n", true},
      {"on the command line",
       {"--report", "--triggers", ""},
       "Jane\nCrashes\nleft\n",
       "Triggers:\t\r\n",
       false},
      {"nothing asked",
       {"--report", "--name", "Jane", "--problem", "Crashes"},
       "left\n",
       "Triggers:\t\r\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::FakePlatform fake;
    HeadlessRun run = runHeadless(fake, c.args, c.input, true);
    ASSERT_EQ(run.exitCode, kExitWritten) << run.err;
    // Stops the case here if there is no file, because the next check reads the first one.
    ASSERT_EQ(fake.files.written.size(), 1u);
    EXPECT_NE(fake.files.written.begin()->second.find(c.triggersLine), std::string::npos);
    // Comparing the two truth values tests both directions: a question that is missing and one
    // that should not have been put.
    EXPECT_EQ(run.err.find("trigger the problem?") != std::string::npos, c.askedForTriggers)
        << run.err;
  }
}

TEST(HeadlessReport, ACreateFailureExitsOneWithTheReason) {
  fakes::FakePlatform fake;
  fake.files.closeFailure = "No space left on device";
  HeadlessRun run = runHeadless(fake, {"--report", "--name", "Jane", "--problem", "x"});
  EXPECT_EQ(run.exitCode, kExitNotWritten);
  // No path is printed for a report that was not written, so a script cannot pick up the name of a
  // missing file.
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("No space left on device"), std::string::npos);
}

// The problem text keeps its line breaks: the LF given on the command line is written as CR LF, so
// "one" and "two" become two lines of the report.
TEST(HeadlessReport, CommandLineLineBreaksBecomeReportLines) {
  fakes::FakePlatform fake;
  runHeadless(fake, {"--report", "--name", "Jane", "--problem", "one\ntwo", "--output-dir", "D:"});
  ASSERT_EQ(fake.files.written.size(), 1u);
  EXPECT_NE(fake.files.written.begin()->second.find("Description:\tone\r\ntwo\r\n"),
            std::string::npos);
}

TEST(HeadlessReport, FormatJsonWritesBesideTheReportWhatReadPrints) {
  const std::string text = "D:\\out\\090305_Jane_Q_Doe_Trouble.txt";
  const std::string json = "D:\\out\\090305_Jane_Q_Doe_Trouble.json";
  fakes::FakePlatform fake;
  HeadlessRun run = runHeadless(fake, {"--report", "--name", "Jane Q Doe", "--problem", "Crashes",
                                       "--output-dir", "D:\\out", "--format", "json"});
  EXPECT_EQ(run.exitCode, kExitWritten) << run.err;
  // The text report's path comes first and the JSON's second, each on its own line; the two differ
  // in their extension alone.
  EXPECT_EQ(run.out, text + "\n" + json + "\n");
  ASSERT_EQ(fake.files.written.count(json), 1u);
  EXPECT_NE(fake.files.written[json].find("\"Name\": \"Jane Q Doe\""), std::string::npos);

  // The text report is the one a run without --format writes.
  fakes::FakePlatform plain;
  // A second fake gives a report made without --format from the same arguments, to compare with
  // the first.
  runHeadless(plain, {"--report", "--name", "Jane Q Doe", "--problem", "Crashes", "--output-dir",
                      "D:\\out"});
  // Equal in every byte: asking for JSON must not alter the text report.
  EXPECT_EQ(fake.files.written[text], plain.files.written[text]);

  // Reading the text report back gives the same JSON.
  HeadlessRun read = runHeadless(fake, {"--read", text, "--format", "json"});
  EXPECT_EQ(read.exitCode, kExitWritten) << read.err;
  // The file beside the report and the output of --read must agree byte for byte, so either can
  // stand for the other.
  EXPECT_EQ(read.out, fake.files.written[json]);
  EXPECT_EQ(read.err, "");
}

TEST(HeadlessReport, PrivateTicksTheCheckBoxAndReadsBackTheSameJson) {
  const std::string text = "D:\\out\\090305_Jane_Trouble.txt";
  const std::string json = "D:\\out\\090305_Jane_Trouble.json";
  fakes::FakePlatform fake;
  // A name that is easy to search for: its absence from the report below shows that the value
  // itself was left out.
  fake.computerAndAccount.name = "STUDIO";
  HeadlessRun run = runHeadless(fake, {"--report", "--private", "--name", "Jane", "--problem", "x",
                                       "--output-dir", "D:\\out", "--format", "json"});
  EXPECT_EQ(run.exitCode, kExitWritten) << run.err;
  const std::string& report = fake.files.written[text];
  // "Hidden:" is the first entry under a banner, after the two empty lines that follow it, so a
  // reader learns at once that something was withheld.
  EXPECT_NE(report.find("******\r\n\r\n\r\nHidden:\t"), std::string::npos);
  EXPECT_EQ(report.find("STUDIO"), std::string::npos);
  // Without --format, a single file is read as one JSON document.
  HeadlessRun read = runHeadless(fake, {"--read", text});
  EXPECT_EQ(read.out, fake.files.written[json]);
  // The hidden entries come back as a JSON array, so the reader of the JSON can also tell them
  // from values that were missing.
  EXPECT_NE(read.out.find("\"Hidden\": ["), std::string::npos);

  // --private belongs to the making of a report. With --read it is a usage error and not silently
  // ignored, since the report being read would stay as it is.
  HeadlessRun wrong = runHeadless(fake, {"--read", text, "--private"});
  EXPECT_EQ(wrong.exitCode, kExitUsage);
  EXPECT_NE(wrong.err.find("no --report"), std::string::npos) << wrong.err;
}

TEST(HeadlessReport, AJsonFileThatCannotBeWrittenLeavesTheEarlierPairAsItWas) {
  const std::string text = "D:\\090305_Jane_Trouble.txt";
  const std::string json = "D:\\090305_Jane_Trouble.json";
  fakes::FakePlatform fake;
  // Both files stand there beforehand, so the test can tell "left alone" from "never written".
  fake.files.written[text] = "the earlier report";
  fake.files.written[json] = "the earlier JSON";
  // Writing to this path alone is refused, with this text as the reason; the text report's own
  // path would accept a write.
  fake.files.refused[json] = "Access is denied.";
  HeadlessRun run = runHeadless(fake, {"--report", "--name", "Jane", "--problem", "x",
                                       "--output-dir", "D:", "--format=json"});
  EXPECT_EQ(run.exitCode, kExitNotWritten);
  EXPECT_EQ(run.out, "");
  // The message names the text report even though the JSON is the file refused: the two are made
  // as one, and the reason follows on the next line.
  EXPECT_NE(
      run.err.find("The problem report could not be created.\n" + text + "\nAccess is denied."),
      std::string::npos)
      << run.err;
  // The text report must not be replaced when its JSON fails, or the folder would hold a new
  // report beside an old JSON.
  EXPECT_EQ(fake.files.written[text], "the earlier report");
  EXPECT_EQ(fake.files.written[json], "the earlier JSON");
}

// Checks the order of the steps inside one placement. The JSON's path comes first without a text,
// then the report, then the JSON with its text if it was asked for. So a JSON from an earlier run
// is gone before the report it described is replaced, even when the new run writes none.
TEST(HeadlessReport, TheJsonGoesBeforeTheTextChangesAndComesAfterIt) {
  const std::string text = "D:\\090305_Jane_Trouble.txt";
  const std::string json = "D:\\090305_Jane_Trouble.json";
  struct Case {
    const char* name;
    std::vector<std::string> format;
    std::vector<std::pair<std::string, bool>> order;  // path, whether it gets a text
  };
  const Case cases[] = {
      {"text only", {}, {{json, false}, {text, true}}},
      {"with JSON", {"--format", "json"}, {{json, false}, {text, true}, {json, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::FakePlatform fake;
    std::vector<std::string> args{"--report", "--name",       "Jane", "--problem",
                                  "x",        "--output-dir", "D:"};
    // Without a format this appends nothing and the run is a plain text one.
    args.insert(args.end(), c.format.begin(), c.format.end());
    HeadlessRun run = runHeadless(fake, args);
    EXPECT_EQ(run.exitCode, kExitWritten) << run.err;
    // One request for all the files lets them succeed or fail together; two separate ones could
    // leave half a pair. It also has to hold before front() is used.
    ASSERT_EQ(fake.files.placements.size(), 1u) << "one step for the pair";
    std::vector<std::pair<std::string, bool>> order;
    // Reduces a file to its path and whether it has a text, so the order can be compared without
    // the reports' contents.
    for (const FileToPlace& file : fake.files.placements.front())
      order.emplace_back(file.path, file.text.has_value());
    EXPECT_EQ(order, c.order);
  }
}

TEST(HeadlessReport, ReadingReports) {
  // The smallest report used here has four lines: the banner, two empty ones and the name. The
  // line numbers in the expected messages count on from there.
  const std::string report = "***** Veldmark Problem Report ******\r\n\r\n\r\nName:\tJane\r\n";
  struct Case {
    const char* name;
    std::string content;  // nothing: no such file
    int exitCode;
    std::string errContains;
    std::string json;  // what standard output holds; empty: nothing
  };
  const Case cases[] = {
      {"no such file", "", kExitNotWritten, "cannot read R.txt: No such file", ""},
      {"no report", "Dear support,\r\n", kExitNotWritten,
       "R.txt is no problem report: line 1:", ""},
      {"larger than any report", std::string((16u << 20) + 1, 'a'), kExitNotWritten,
       "cannot read R.txt: R.txt is too large", ""},
      {"a damaged line", report + "\r\n\r\n***** BIOS ******\r\n\r\n\r\nStatus OK\r\n",
       kExitWritten, "R.txt: line 10: no TAB",
       "{\n  \"Report Format\": 1,\n  \"Program\": null,\n  \"Release\": null,\n"
       "  \"Platform\": null,\n  \"Platform Version\": null,\n  \"Written\": null,\n"
       "  \"Machine Key\": null,\n  \"Veldmark Problem Report\": {\n    \"Name\": \"Jane\",\n"
       "    \"Description\": null,\n    \"Triggers\": null\n  },\n"
       "  \"Quellar II Settings\": null,\n  \"Quellar II Sound Card Settings\": null,\n"
       "  \"Quellar 1.x Settings\": null,\n  \"Sound Card Mixer Settings\": null,\n"
       "  \"Computer Profile\": null,\n  \"System Info\": null,\n"
       "  \"Running Processes\": null,\n  \"BIOS\": {},\n  \"Findings\": null\n}\n"},
      {"a stray byte in a UTF-8 report is named, the other letters kept",
       report + "\r\n\r\n***** BIOS ******\r\n\r\n\r\nOwner\tZo\xC3\xAB\r\nCard\tCaf\xE9\r\n",
       kExitWritten,
       "R.txt: line 11: bytes that are no UTF-8 are kept as escapes, the first as \\xE9",
       "{\n  \"Report Format\": 1,\n  \"Program\": null,\n  \"Release\": null,\n"
       "  \"Platform\": null,\n  \"Platform Version\": null,\n  \"Written\": null,\n"
       "  \"Machine Key\": null,\n  \"Veldmark Problem Report\": {\n    \"Name\": \"Jane\",\n"
       "    \"Description\": null,\n    \"Triggers\": null\n  },\n"
       "  \"Quellar II Settings\": null,\n  \"Quellar II Sound Card Settings\": null,\n"
       "  \"Quellar 1.x Settings\": null,\n  \"Sound Card Mixer Settings\": null,\n"
       "  \"Computer Profile\": null,\n  \"System Info\": null,\n"
       "  \"Running Processes\": null,\n  \"BIOS\": {\n    \"Owner\": \"Zo\\u00eb\",\n"
       "    \"Card\": \"Caf\\\\xE9\"\n  },\n  \"Findings\": null\n}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::FakePlatform fake;
    // No content means that no file is stored, which is how the first case gets its "No such
    // file".
    if (!c.content.empty()) fake.files.written["R.txt"] = c.content;
    HeadlessRun run = runHeadless(fake, {"--read=R.txt"});
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_NE(run.err.find(c.errContains), std::string::npos) << run.err;
    // Compared as a whole, so a failed read must leave standard output empty and a note must not
    // stray into the JSON.
    EXPECT_EQ(run.out, c.json);
  }
}

// A file's name is any bytes: standard error shows its control characters, so that a name can
// neither forge a line of its own nor send the terminal an escape.
TEST(HeadlessReport, ReadingShowsTheControlCharactersOfFileNames) {
  // Shown raw, the LF would end the message after "R", and the rest would start a line that looks
  // like one of the program's own.
  const std::string forged = "R\n\x1B[31mcomputer-profiler: forged.txt";
  const std::string shown = "R\\x0A\\x1B[31mcomputer-profiler: forged.txt";
  // The fourth line lacks the colon and the TAB, so the file is a report but yields a note that
  // has to name it.
  const std::string damaged = "***** Veldmark Problem Report ******\r\n\r\n\r\nName\r\n";
  // err is the complete first line of standard error. An empty one marks the case of the unknown
  // argument, whose message is looked for anywhere in the output.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string content;  // nothing: no such file
    std::string err;
  };
  const Case cases[] = {
      {"cannot read",
       {"--read", forged},
       "",
       "computer-profiler: cannot read " + shown + ": No such file or directory\n"},
      {"no report",
       {"--read", forged},
       "Dear support\r\n",
       "computer-profiler: " + shown + " is no problem report: line 1: a report begins with a " +
           "banner such as \"***** Veldmark Problem Report ******\"\n"},
      {"a note",
       {"--read", forged},
       damaged,
       "computer-profiler: " + shown +
           ": line 4: no \"Label:<TAB>\" in front of the text; skipped\n"},
      {"skipped from many",
       {"--read", forged, "--format", "jsonl"},
       "",
       "computer-profiler: skipped " + shown + ": cannot read it: No such file or directory\n"},
      {"an unknown argument", {"--read", "x", "--nmae\n"}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::FakePlatform fake;
    // The file is stored under its raw name, so the program has to open it by that name and escape
    // it for display alone.
    if (!c.content.empty()) fake.files.written[forged] = c.content;
    HeadlessRun run = runHeadless(fake, c.args);
    if (c.err.empty()) {
      EXPECT_NE(run.err.find("unknown argument: --nmae\\x0A\n"), std::string::npos) << run.err;
    } else {
      // Cuts after the first LF, which is kept. If the name's own LF came through raw, the cut
      // would fall inside the name and the lines would differ. With no LF at all, npos + 1 is 0
      // and the text compared is empty.
      EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.err);
    }
    // Covers the whole of standard error, so later lines may not carry the ESC either.
    EXPECT_EQ(run.err.find('\x1B'), std::string::npos);
  }
}

// A reader that goes away early (| head) changes no status and is no failure to tell of; an
// output that fails otherwise (a full disk) is one.
TEST(HeadlessReport, AReaderThatGoesAwayChangesNoStatus) {
  const std::string report = "***** Veldmark Problem Report ******\r\n\r\n\r\nName:\tJane\r\n";
  // readerGone picks between the two ways in which the output refuses: the reader has left, or the
  // writing fails for another reason.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool readerGone;
    int exitCode;
    std::string err;
  };
  // No case gives a --format: a folder is read as JSON Lines and a single file as one JSON
  // document, which is why the two failure messages differ.
  const Case cases[] = {
      {"JSON Lines, the reader gone", {"--read", "D:\\in"}, true, kExitWritten, ""},
      {"JSON Lines to a full disk",
       {"--read", "D:\\in"},
       false,
       kExitNotWritten,
       "computer-profiler: the JSON Lines could not all be written to standard output\n"},
      {"one report, the reader gone", {"--read", "D:\\in\\a_Trouble.txt"}, true, kExitWritten, ""},
      {"one report to a full disk",
       {"--read", "D:\\in\\a_Trouble.txt"},
       false,
       kExitNotWritten,
       "computer-profiler: the JSON could not all be written to standard output\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::FakePlatform fake;
    // The folder's listing and the files' contents are set apart from each other in the fake, so a
    // file needs both to be found through its folder.
    fake.files.folders["D:\\in"] = {"a_Trouble.txt", "b_Trouble.txt"};
    fake.files.written["D:\\in\\a_Trouble.txt"] = report;
    fake.files.written["D:\\in\\b_Trouble.txt"] = report;
    HeadlessRun run = test::runHeadlessIntoRefusingOutput(fake, c.args, c.readerGone);
    EXPECT_EQ(run.exitCode, c.exitCode);
    // Compared in full: with the reader gone, not a word may appear on standard error.
    EXPECT_EQ(run.err, c.err);
  }
}

// Many reports: one line each, in the folder's name order, a file that cannot be read whole
// named on standard error and left out, the others still written.
TEST(HeadlessReport, ReadingManyReportsAsJsonLines) {
  // Ends right after the label, so that each file below adds its own name and line end.
  const std::string report = "***** Veldmark Problem Report ******\r\n\r\n\r\nName:\t";
  // A report of format 1 that holds only a name: every other member null.
  auto line = [](const std::string& file, const std::string& name) {
    // Builds the expected line with the file's name without its folder. Both arguments go in as
    // they are, so a name with special characters has to be passed already escaped for JSON.
    return R"({"File":")" + file +
           R"(","Report Format":1,"Program":null,"Release":null,"Platform":null,)"
           R"("Platform Version":null,"Written":null,"Machine Key":null,)"
           R"("Veldmark Problem Report":{"Name":")" +
           name +
           R"(","Description":null,"Triggers":null},"Quellar II Settings":null,)"
           R"("Quellar II Sound Card Settings":null,"Quellar 1.x Settings":null,)"
           R"("Sound Card Mixer Settings":null,"Computer Profile":null,"System Info":null,)"
           R"("Running Processes":null,"BIOS":null,"Findings":null})"
           "\n";
  };
  fakes::FakePlatform fake;
  // Listed out of order on purpose: "b" stands before "a", but the output must be sorted. Of the
  // nine names three are read well, notes.txt is passed over for its name, and five are skipped
  // with a reason. c_TROUBLE.TXT shows that case does not matter in the ending.
  fake.files.folders["D:\\in"] = {"b_Trouble.txt",     "a_Trouble.txt",    "notes.txt",
                                  "c_TROUBLE.TXT",     "bad_Trouble.txt",  "cut_Trouble.txt",
                                  "empty_Trouble.txt", "gone_Trouble.txt", "damaged_Trouble.txt"};
  auto& files = fake.files.written;
  files["D:\\in\\a_Trouble.txt"] = report + "Ann\r\n";
  files["D:\\in\\b_Trouble.txt"] = report + "Bo\n";  // LF alone reads alike
  files["D:\\in\\c_TROUBLE.TXT"] = report + "Cy\r\n";
  files["D:\\in\\notes.txt"] = "not read: it is no report's name";
  // A whole report follows, but the first line is no banner, and that alone makes the file no
  // report.
  files["D:\\in\\bad_Trouble.txt"] = "Dear support,\r\n" + report + "Di\r\n";
  files["D:\\in\\cut_Trouble.txt"] = report + "Ev";
  // An empty file exists and is no report, whereas gone_Trouble.txt is listed without any content
  // and cannot be read.
  files["D:\\in\\empty_Trouble.txt"] = "";
  files["D:\\in\\damaged_Trouble.txt"] =
      report + "Fa\r\n\r\n\r\n***** BIOS ******\r\n\r\n\r\nx\r\n";
  files["D:\\x\\one.txt"] = report + "Gil\r\n";
  // Holds a lone E9 and a valid two-byte letter in one name, so the escape must touch the first
  // and leave the second a letter.
  files["D:\\x\\stray.txt"] = report + "Caf\xE9 Zo\xC3\xAB\r\n";

  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string out;
    std::vector<std::string> errLines;  ///< each one found in standard error
  };
  const std::string folderLines =
      line("a_Trouble.txt", "Ann") + line("b_Trouble.txt", "Bo") + line("c_TROUBLE.TXT", "Cy");
  // One skipped file is enough for kExitNotWritten, though the lines of the others are still
  // printed. A damaged report is left out here, while reading it alone as a document only gives a
  // note; a stray byte costs no row in either. Files named one by one keep the order of the
  // arguments, as one.txt before a_Trouble.txt shows. After "--" a path may begin with dashes. A
  // folder asked for as one document is refused before anything is printed.
  const Case cases[] = {
      {"a folder",
       {"--read", "D:\\in"},
       kExitNotWritten,
       folderLines,
       {"skipped D:\\in\\bad_Trouble.txt: is no problem report: line 1:",
        "skipped D:\\in\\cut_Trouble.txt: was not read whole",
        "D:\\in\\cut_Trouble.txt: line 4: the text ends inside this line",
        "skipped D:\\in\\damaged_Trouble.txt: was not read whole",
        "D:\\in\\damaged_Trouble.txt: line 10: no TAB",
        "skipped D:\\in\\empty_Trouble.txt: is no problem report: line 1: the file is empty",
        "skipped D:\\in\\gone_Trouble.txt: cannot read it: No such file or directory"}},
      {"files and a folder with a separator",
       {"--read", "D:\\x\\one.txt", "D:\\in\\a_Trouble.txt", "--format=jsonl"},
       kExitWritten,
       line("one.txt", "Gil") + line("a_Trouble.txt", "Ann"),
       {}},
      {"a stray byte in a UTF-8 report: its line is named, its row kept whole",
       {"--read", "D:\\x\\stray.txt", "--format", "jsonl"},
       kExitWritten,
       line("stray.txt", "Caf\\\\xE9 Zo\\u00eb"),
       {"computer-profiler: D:\\x\\stray.txt: line 4: bytes that are no UTF-8 are kept as "
        "escapes, the first as \\xE9\n"}},
      {"one file as a line",
       {"--read", "D:\\x\\one.txt", "--format", "jsonl"},
       kExitWritten,
       line("one.txt", "Gil"),
       {}},
      {"a damaged but readable report among good ones",
       {"--read", "D:\\x\\one.txt", "D:\\in\\damaged_Trouble.txt", "--format=jsonl"},
       kExitNotWritten,
       line("one.txt", "Gil"),
       {"skipped D:\\in\\damaged_Trouble.txt: was not read whole"}},
      {"a missing file among good ones",
       {"--read", "D:\\x\\one.txt", "--", "--gone.txt"},
       kExitNotWritten,
       line("one.txt", "Gil"),
       {"skipped --gone.txt: cannot read it: No such file or directory"}},
      {"a folder as one document",
       {"--read", "D:\\in", "--format", "json"},
       kExitUsage,
       "",
       {"D:\\in is a folder: --format jsonl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases can share the fake because they all use --read and leave its files as they are.
    HeadlessRun run = runHeadless(fake, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, c.out);
    for (const std::string& expected : c.errLines) {
      EXPECT_NE(run.err.find(expected), std::string::npos) << expected << "\nin:\n" << run.err;
    }
    // A case that expects no messages demands complete silence, since the loop above would check
    // nothing for it.
    if (c.errLines.empty()) {
      EXPECT_EQ(run.err, "");
    }
    // A file passed over for its name is not reported as skipped, so other files in the folder
    // cause no noise.
    EXPECT_EQ(run.err.find("notes.txt"), std::string::npos);
  }
}

}  // namespace
}  // namespace profiler
