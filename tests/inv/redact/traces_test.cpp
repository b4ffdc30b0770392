#include "inv/redact/traces.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Texts = std::vector<std::string>;

// What is found, with "(here)" after what is replaced only in its place.
Texts traces(std::string_view text) {
  Texts found;
  for (const inv::Trace& trace : inv::traces_in(text)) {
    found.push_back(std::string(trace.text) + (trace.reach == inv::Reach::in_place ? " (here)" : ""));
  }
  return found;
}

TEST(TracesIn, FindsAccountsAndVolumes) {
  EXPECT_EQ(traces("/Users/jane"), Texts{"jane"});
  EXPECT_EQ(traces("/Users/jane/Applications"), Texts{"jane"});
  EXPECT_EQ(traces("/users/lab$1"), Texts{"lab$1"});
  EXPECT_EQ(traces("/home/jane"), Texts{"jane"});
  EXPECT_EQ(traces("PATH=/Users/x/bin:/Users/y z"), (Texts{"x", "y"}));
  EXPECT_EQ(traces("/Volumes/My Disk/a"), Texts{"My Disk"});
  EXPECT_EQ(traces("/Volumes/Attic"), Texts{"Attic"});
}

TEST(TracesIn, FindsFoldersThatMayHoldMoreThanAnAccountsName) {
  EXPECT_EQ(traces("/Users/Jane Doe/x.app"), (Texts{"Jane Doe", "Jane"}));
  EXPECT_EQ(traces("/Users/jane\u2019s/x.app"), (Texts{"jane\u2019s", "jane"}));
  EXPECT_EQ(traces("/Users/o'brien/x.app"), (Texts{"o'brien", "o"}));
  EXPECT_EQ(traces("\u201C/Users/jane\u201D"), Texts{"jane"});
  EXPECT_EQ(traces("/Users/Shared Files/x.app"), Texts{"Shared Files"});
  EXPECT_EQ(traces("cp /Users/jane /Volumes/B"), (Texts{"jane", "B"}));
  EXPECT_EQ(traces("/Users/j\u00FCrgen"), Texts{"j\u00FCrgen"});
}

TEST(TracesIn, FindsWhatIsBelowAPersonsFolder) {
  EXPECT_EQ(traces("/Users/jane/Desktop/Secret Client/Plans 2.app"), (Texts{"jane", "Secret Client (here)"}));
  EXPECT_EQ(traces("/Users/jane/Tax.app/Contents/MacOS/Tax"), Texts{"jane"});
  EXPECT_EQ(traces("/Users/Jane Doe/My Things"), (Texts{"Jane Doe", "Jane", "My Things (here)"}));
  EXPECT_EQ(traces("see /Users/jane/notes for more"), (Texts{"jane", "notes (here)"}));
  EXPECT_EQ(traces("/Users/jane/a;b"), (Texts{"jane", "a (here)"}));
  EXPECT_EQ(traces("/Users/Guest/notes"), Texts{"notes (here)"});
  EXPECT_EQ(traces("/Users/Shared/Games/x"), Texts{});
  EXPECT_EQ(traces("/Volumes/Attic/Games/x"), Texts{"Attic"});
}

TEST(TracesIn, TakesAPathInAPersonsPathOnce) {
  EXPECT_EQ(traces("/Users/jane/old/Users/jim/x"),
            (Texts{"jane", "old (here)", "jim (here)", "jim", "x (here)"}));
  std::string deep;
  for (int i = 0; i < 50000; ++i) deep += "/Users/a";
  EXPECT_EQ(traces(deep).size(), 99999u);
}

TEST(TracesIn, FindsHostsOfSharedFolders) {
  EXPECT_EQ(traces("/Network/Servers/files.firm.example/Homes"),
            (Texts{"files.firm.example", "firm.example"}));
  EXPECT_EQ(traces("/net/nas7/x"), Texts{"nas7"});
  EXPECT_EQ(traces("/net/server/x"), Texts{});
}

TEST(TracesIn, FindsHostsAndPeopleInUrls) {
  EXPECT_EQ(traces("https://wiki.firm.example:8443/x"), (Texts{"wiki.firm.example", "firm.example"}));
  EXPECT_EQ(traces("get (http://intra/start)"), Texts{"intra"});
  EXPECT_EQ(traces("afp://jane:pass@nas7"), (Texts{"jane", "pass", "nas7"}));
  EXPECT_EQ(traces("http://[2001:db8::7]:80/"), Texts{"2001:db8::7"});
  EXPECT_EQ(traces("http://192.0.2.7/"), Texts{"192.0.2.7"});
  EXPECT_EQ(traces("http://shop.firm.co.uk"), (Texts{"shop.firm.co.uk", "firm.co.uk"}));
  EXPECT_EQ(traces("http://firm.co.uk"), Texts{"firm.co.uk"});
  EXPECT_EQ(traces("ipp://Office._ipp._tcp.local./"), Texts{"Office._ipp._tcp.local."});
}

TEST(TracesIn, LeavesHostsOfTheSystem) {
  for (const char* text : {"http://www.apple.com/x", "https://apple.com", "http://localhost:631",
                           "file:///tmp", "://x", "http://", "http:///x"}) {
    EXPECT_EQ(traces(text), Texts{}) << text;
  }
  EXPECT_EQ(traces("http://pineapple.com"), Texts{"pineapple.com"});
}

TEST(TracesIn, FindsMailAddresses) {
  EXPECT_EQ(traces("(c) jane.doe@firm.example."), (Texts{"jane.doe", "firm.example"}));
  EXPECT_EQ(traces("support@firm.example"), Texts{"firm.example"});
  for (const char* text : {"icon@2x.png", "a@b", "@firm.example", "x@apple.com", "5 @ 6.5"}) {
    EXPECT_EQ(traces(text), Texts{}) << text;
  }
}

TEST(TracesIn, FindsFoldersThatTheSystemNamesAfterAnAccount) {
  EXPECT_EQ(traces("/private/var/folders/q7/x81n2w/T/a"), (Texts{"q7 (here)", "x81n2w"}));
  EXPECT_EQ(traces("/var/folders/q7"), Texts{"q7 (here)"});
}

TEST(TracesIn, FindsUuidsInPaths) {
  EXPECT_EQ(traces("/Library/x.0D5A7CE8-1111-4222-8333-00000000C0FE.plist"),
            Texts{"0D5A7CE8-1111-4222-8333-00000000C0FE"});
  for (const char* text :
       {"0D5A7CE8-1111-4222-8333-00000000C0FE", "/x/0D5A7CE8-1111-4222-8333-00000000C0F",
        "/x/0D5A7CE8-1111-4222-8333-00000000C0FG", "/x/0D5A7CE8-1111-42222833300000000C0FE"}) {
    EXPECT_EQ(traces(text), Texts{}) << text;
  }
}

TEST(TracesIn, FindsNothingElsewhere) {
  for (const char* text :
       {"", "/", "/Users", "/Users/", "/Users//x", "/Users/Shared/x", "/Applications/Users.app",
        "/Volumes/Macintosh HD/x", "/Users/NAME", "12:30", "a-b"}) {
    EXPECT_EQ(traces(text), Texts{}) << text;
  }
}

}  // namespace
