#include "inv/secrets/secret_shapes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// The parts that are found, as texts.
std::vector<std::string> found(const std::string& text) {
  std::vector<std::string> parts;
  for (const inv::TextPart& part : inv::secret_shapes_in(text))
    parts.push_back(text.substr(part.offset, part.length));
  return parts;
}

using Texts = std::vector<std::string>;

// What may follow a token's start: letters and digits, also "_" and "-", also ".".
enum class Rest { word, token, dotted };

constexpr struct {
  const char* start;
  size_t shortest_rest;
  Rest rest;
} kTokens[] = {
    {"AGE-SECRET-KEY-1", 50, Rest::token},
    {"AIza", 30, Rest::token},
    {"AKIA", 16, Rest::word},
    {"ASIA", 16, Rest::word},
    {"ATATT3", 20, Rest::token},
    {"GOCSPX-", 20, Rest::token},
    {"NRAK-", 20, Rest::token},
    {"PMAK-", 20, Rest::token},
    {"SG.", 40, Rest::dotted},
    {"dckr_pat_", 16, Rest::token},
    {"dop_v1_", 40, Rest::token},
    {"figd_", 20, Rest::token},
    {"ghp_", 20, Rest::token},
    {"gho_", 20, Rest::token},
    {"ghu_", 20, Rest::token},
    {"ghs_", 20, Rest::token},
    {"ghr_", 20, Rest::token},
    {"github_pat_", 20, Rest::token},
    {"glpat-", 16, Rest::token},
    {"gldt-", 16, Rest::token},
    {"glrt-", 16, Rest::token},
    {"glsa_", 20, Rest::token},
    {"hf_", 30, Rest::word},
    {"hvs.", 20, Rest::dotted},
    {"lin_api_", 20, Rest::token},
    {"npm_", 30, Rest::word},
    {"pypi-", 40, Rest::token},
    {"rk_live_", 16, Rest::token},
    {"rk_test_", 16, Rest::token},
    {"rubygems_", 32, Rest::token},
    {"shpat_", 32, Rest::token},
    {"shpss_", 32, Rest::token},
    {"sk_live_", 16, Rest::token},
    {"sk_test_", 16, Rest::token},
    {"sk-ant-", 20, Rest::token},
    {"sk-proj-", 20, Rest::token},
    {"sk-", 40, Rest::word},
    {"sntrys_", 20, Rest::token},
    {"tskey-", 16, Rest::token},
    {"whsec_", 20, Rest::token},
    {"xapp-", 20, Rest::token},
    {"xoxa-", 16, Rest::token},
    {"xoxb-", 16, Rest::token},
    {"xoxp-", 16, Rest::token},
    {"xoxr-", 16, Rest::token},
    {"xoxs-", 16, Rest::token},
    {"ya29.", 20, Rest::dotted},
};

TEST(SecretShapes, AreTokensFromTheirShortestOn) {
  for (const auto& row : kTokens) {
    const std::string shortest = row.start + std::string(row.shortest_rest, 'a');
    EXPECT_EQ(found("x=" + shortest + " y"), Texts{shortest});
    EXPECT_EQ(found(shortest.substr(1)), Texts{}) << row.start;
    EXPECT_EQ(found(shortest.substr(0, shortest.size() - 1)), Texts{}) << row.start;
  }
}

TEST(SecretShapes, AreTokensUpToTheFirstForeignCharacter) {
  for (const auto& row : kTokens) {
    const std::string token = row.start + std::string(row.shortest_rest, '7');
    const std::string dashed = token + "-_", dotted = dashed + ".a";
    EXPECT_EQ(found(dotted), Texts{row.rest == Rest::word    ? token
                                   : row.rest == Rest::token ? dashed
                                                             : dotted});
    EXPECT_EQ(found(token + "/a"), Texts{token});
  }
}

TEST(SecretShapes, AreTokensAtTheBeginningOfAWordOnly) {
  const std::string token = "ghp_" + std::string(20, 'a');
  for (const char* before : {"a", "Z", "7"}) EXPECT_EQ(found(before + token), Texts{}) << before;
  for (const char* before : {"_", "-", "/", "\xC3\xA4"})
    EXPECT_EQ(found(before + token), Texts{token}) << before;
}

TEST(SecretShapes, AreSeveralInATextInItsOrder) {
  const std::string one = "hf_" + std::string(30, 'a'), other = "AKIA" + std::string(16, 'B');
  EXPECT_EQ(found(one + " " + other + "," + one), (Texts{one, other, one}));
}

TEST(SecretShapes, AreJsonWebTokensOfTwoPartsAndASignature) {
  const std::string header = "eyJhbGciOi", payload = ".eyJzdWIiOi";
  EXPECT_EQ(found(header + payload + ".abc"), Texts{header + payload + ".abc"});
  EXPECT_EQ(found(header + payload + ". x"), Texts{header + payload + "."});
  for (const std::string& text :
       {header + payload, header, header.substr(1) + payload + ".a", header.substr(0, 9) + payload + ".a",
        header + payload.substr(0, 10) + ".a"}) {
    EXPECT_EQ(found(text), Texts{}) << text;
  }
}

TEST(SecretShapes, ArePrivateKeysToTheirEnd) {
  const std::string key = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3\n-----END OPENSSH PRIVATE KEY-----";
  EXPECT_EQ(found("a " + key + " b"), Texts{key});
  const std::string cut = key.substr(0, key.size() - 6);
  EXPECT_EQ(found(cut), Texts{cut});
  const std::string open = "-----BEGIN PRIVATE KEY----- MII and all that follows";
  EXPECT_EQ(found(open), Texts{open});
  EXPECT_EQ(found("-----BEGIN CERTIFICATE----- MII -----END CERTIFICATE-----"), Texts{});
  EXPECT_EQ(found("-----BEGIN CERTIFICATE----- of a PRIVATE KEY"), Texts{});
}

TEST(SecretShapes, ArePasswordsOfUrls) {
  EXPECT_EQ(found("smb://jane:a@b:c@host/share"), Texts{"a@b:c"});
  EXPECT_EQ(found("redis://:abc@host"), Texts{"abc"});
  for (const char* text : {"https://jane@host/a:b@c", "https://host:8080/", "https://jane:@host",
                           "jane:abc@host", "https://host/?a:b@c", "https://host#a:b@c"}) {
    EXPECT_EQ(found(text), Texts{}) << text;
  }
}

TEST(SecretShapes, TakeTimeInProportionToTheText) {
  std::string text;
  for (const char* piece :
       {"eyJ", "eyJ-", "ghp_", "://", "a:b@", "-----BEGIN ", "xoxa-", "SG.", "PRIVATE KEY"}) {
    text.clear();
    while (text.size() < 1 << 20) text += piece;
    const auto start = std::chrono::steady_clock::now();
    inv::secret_shapes_in(text);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << piece;
  }
}

// Letters and digits as nobody writes them.
std::string random_text(size_t length) {
  std::string text;
  while (text.size() < length) text += "aB3dE6gH9jK2mN5pQ8sT";
  return text.substr(0, length);
}

TEST(RandomText, HasTwentyCharactersOfThreeKinds) {
  EXPECT_TRUE(inv::is_random_text(random_text(20)));
  EXPECT_FALSE(inv::is_random_text(random_text(19)));
  EXPECT_FALSE(inv::is_random_text(""));
}

TEST(RandomText, HasThirtyTwoCharactersOfTwoKinds) {
  const std::string text = "3f8a1c9d2e7b4f6a8c1d9e2b7f4a6c8d";
  EXPECT_EQ(text.size(), 32u);
  EXPECT_FALSE(inv::is_random_text("3f8a1c9d2e7b4f6a8c1d9e2b7f4a6c8"));
  EXPECT_TRUE(inv::is_random_text(text + "9"));
}

TEST(RandomText, IsNoUuidNorWordsNorAPath) {
  for (const char* text : {"8A1B2C3D-1111-4222-8333-444455556666", "8a1b2c3d111142228333444455556666",
                           "MacBookProInformationOfTheYear2021", "release-2026-11-02-x86-64-linux-gnu-rc1",
                           "abcdefghijklmnopqrstuvwxyzabcdefgh", "12345678901234567890123456789012345"}) {
    EXPECT_FALSE(inv::is_random_text(text)) << text;
  }
  EXPECT_FALSE(inv::is_random_text("/tmp/" + random_text(30)));
}

TEST(Path, BeginsAtAHomeFolderOrAtTheTop) {
  EXPECT_TRUE(inv::is_path("~/x"));
  for (const char* top :
       {"Applications", "Library", "Network", "System", "Users", "Volumes", "bin",     "cores",
        "dev",          "etc",     "home",    "mnt",    "nix",   "opt",     "private", "proc",
        "root",         "run",     "sbin",    "srv",    "tmp",   "usr",     "var"}) {
    EXPECT_TRUE(inv::is_path(std::string("/") + top + "/x")) << top;
    EXPECT_TRUE(inv::is_path(std::string("/") + top)) << top;
    EXPECT_FALSE(inv::is_path(std::string("/") + top + "x/y")) << top;
  }
  for (const char* text : {"~", "x/tmp", "/", "", "/abc+def/ghi="}) EXPECT_FALSE(inv::is_path(text)) << text;
}

}  // namespace
