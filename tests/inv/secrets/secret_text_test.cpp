#include "inv/secrets/secret_text.h"

#include <gtest/gtest.h>

namespace {

std::string line(const std::string& text) { return inv::masked(text, inv::secrets_in_line(text)); }
std::string variable(const char* name, const std::string& value) {
  return inv::masked(value, inv::secrets_in_variable(name, value));
}

constexpr char kRandom[] = "aB3dE6gH9jK2mN5pQ8sT";

TEST(Mask, SaysHowManyCharactersItHides) {
  EXPECT_EQ(inv::masked("a secret b", {{2, 6}}), "a ••• (6 characters) b");
  EXPECT_EQ(inv::masked("größe", {{0, 7}}), "••• (5 characters)");
  EXPECT_EQ(inv::masks_in("••• (6 characters) and ••• (1 character)"), 2u);
}

TEST(SecretsInLine, AreValuesOfOptions) {
  EXPECT_EQ(line("/bin/t --password=abc -v"), "/bin/t --password=••• (3 characters) -v");
  EXPECT_EQ(line("/bin/t --password abc -v"), "/bin/t --password ••• (3 characters) -v");
  EXPECT_EQ(line("t --password=a;b&c,d"), "t --password=••• (7 characters)");
  for (const char* text :
       {"t --password -v", "t --password", "t password abc", "t --key-file abc", "t -- abc"})
    EXPECT_EQ(line(text), text);
}

TEST(SecretsInLine, AreValuesOfNamesWithinAWord) {
  EXPECT_EQ(line("env AWS_SECRET=abc t"), "env AWS_SECRET=••• (3 characters) t");
  EXPECT_EQ(line("curl https://h/p?a=1&token=abc&b=2#c"),
            "curl https://h/p?a=1&token=••• (3 characters)&b=2#c");
  EXPECT_EQ(line("Server=h;Password=abc;User=u"), "Server=h;Password=••• (3 characters);User=u");
  EXPECT_EQ(line("{\"secret\": \"abc\"}"), "{\"secret\": \"••• (3 characters)\"}");
}

TEST(SecretsInLine, AreInHeaders) {
  EXPECT_EQ(line("curl -H Authorization: Bearer abc https://h"),
            "curl -H Authorization: Bearer ••• (3 characters) https://h");
  EXPECT_EQ(line("curl -H Cookie: a=b; c=d h"), "curl -H Cookie: ••• (4 characters) ••• (3 characters) h");
}

TEST(SecretsInLine, AreKnownShapesAnywhere) {
  EXPECT_EQ(line("git clone https://u:abc@h/r"), "git clone https://u:••• (3 characters)@h/r");
  EXPECT_EQ(line("t ghp_aaaaaaaaaaaaaaaaaaaa"), "t ••• (24 characters)");
  EXPECT_EQ(line("ghp_aaaaaaaaaaaaaaaaaaa xghp_aaaaaaaaaaaaaaaaaaaa"),
            "ghp_aaaaaaaaaaaaaaaaaaa xghp_aaaaaaaaaaaaaaaaaaaa");
  EXPECT_EQ(line("-----BEGIN RSA PRIVATE KEY----- M -----END RSA PRIVATE KEY----- b"),
            "••• (63 characters) b");
  EXPECT_EQ(line("-----BEGIN PUBLIC KEY-----"), "-----BEGIN PUBLIC KEY-----");
  EXPECT_EQ(line("eyJaaaaaaa.bbbbbbbbbb.c"), "••• (23 characters)");
}

TEST(SecretsInLine, AreRandomTextsByThemselves) {
  const std::string mask = "••• (20 characters)", random = kRandom;
  EXPECT_EQ(line("t " + random + " x=" + random), "t " + mask + " x=" + mask);
  for (const std::string& text :
       {"com.x." + random, random + ".plist", "/tmp/" + random,
        std::string("MacBookProInformationOfTheYear2021"), std::string("8a1b2c3d111142228333444455556666"),
        std::string("8A1B2C3D-1111-4222-8333-444455556666"),
        std::string("release-2026-11-02-x86-64-linux-gnu-rc1")})
    EXPECT_EQ(line(text), text);
}

TEST(SecretsInVariable, AreAllOfItWhenTheNameSaysSo) {
  for (const char* name : {"API_KEY", "apiKey", "PGPASSWORD", "MYSQL_PWD", "TOKENS", "SESSION_COOKIE"})
    EXPECT_EQ(variable(name, "a b; c"), "••• (6 characters)") << name;
  for (const char* name : {"PWD", "KEYBOARD", "TOKENIZERS", "AUTH_TYPE", ""})
    EXPECT_EQ(variable(name, "abc"), "abc") << name;
  EXPECT_EQ(variable(("key_" + std::string(1000, 'x')).c_str(), "abc"), "abc");
}

TEST(SecretsInVariable, AreThoseOfALineOtherwise) {
  EXPECT_EQ(variable("DATABASE_URL", "db://u:abc@h"), "db://u:••• (3 characters)@h");
  for (const char* value : {"/private/tmp/x/Listeners", "true", "$OTHER", ""})
    EXPECT_EQ(variable("GIT_AUTH", value), value);
}

}  // namespace
