"""Secrets in the environment and in command lines do not leave the machine on which a file is read unless requested."""

import re
import sqlite3
import unittest

from inventories import inv
from scans import ALL_MACHINES, SAMPLES, ScanTestCase


def mixed(number, length):
    """A random text, another one for each number; it ends with the number."""
    alphabet = "aB3dE6gH9jK2mN5pQ8sT"
    state, text = number * 7919 + 1, ""
    for _ in range(length):
        state = (state * 1103515245 + 12345) % 2**31
        text += alphabet[(state >> 8) % 20]
    return text[:-3] + f"{number:03}"


# The secret in each value is between the brackets.
VARIABLES = {
    "AWS_SECRET_ACCESS_KEY": "<" + mixed(1, 40) + ">",
    "MY_TOKEN": "<short-token-2>",
    "DB_PASSWORD": "<correct horse battery 3>",
    "PGPASSWORD": "<geheim-4>",
    "MYSQL_PWD": "<geheim-5>",
    "clientSecret": "<geheim-6>",
    "SESSION_COOKIE": "<a=1; b=geheim-7>",
    "GIT_CREDENTIALS": "<geheim-8>",
    "REGISTRY_AUTH": "<geheim-9>",
    "KEY_OF_UUID": "<8A1B2C3D-0010-4222-8333-444455556666>",
    "DATABASE_URL": "postgres://app:<geheim-11>@db.example.com/x",
    "JAVA_OPTS": "-Xmx2g -Djavax.net.ssl.keyStorePassword=<geheim-12> -v",
    "CONNECTION": "Server=h;User=u;Password=<geheim-13>;Port=1",
    "STORAGE": "AccountName=x;AccountKey=<" + mixed(14, 40) + "==>;Suffix=core",
    "HEADER": "Authorization: Bearer <geheim-15>",
    "PLAIN_RANDOM": "<" + mixed(16, 32) + ">",
    "PLAIN_HEXADECIMAL": "<a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6e7f80017>",
    "FORGE": "<ghp_" + mixed(18, 36) + ">",
    "JSON": '{"user": "u", "password": "<geheim-19>"}',
    "WEB": "<eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0In0." + mixed(20, 20) + ">",
    "PEM": "<-----BEGIN RSA PRIVATE KEY----->",
}
ARGUMENTS = [
    "--password=<geheim-22>",
    "--password <geheim-23>",
    "-token <geheim-24>",
    "--api-key:<geheim-25>",
    "--header Cookie: <sid=geheim-26;> <x=geheim-27> --verbose",
    "-H X-Api-Key: <geheim-28>",
    "-H Authorization: Basic <geheim-29>",
    "https://user:<geheim-30>@example.com/",
    "https://example.com/?a=b&access_token=<geheim-31>&c=d",
    "--user=u AWS_SECRET=<geheim-32>",
    "<glpat-" + mixed(33, 20) + ">",
    "<AKIA" + mixed(34, 16).upper() + ">",
    "--id=<" + mixed(35, 24) + ">",
    "<xoxb-" + mixed(36, 20) + ">",
    "<sk_live_" + mixed(37, 24) + ">",
    "<AIza" + mixed(38, 35) + ">",
    "<npm_" + mixed(39, 36) + ">",
    '{"secret":"<geheim-40>"}',
    "<github_pat_" + mixed(41, 22) + ">",
    "<-----BEGIN OPENSSH PRIVATE KEY----- " + mixed(42, 40) + " -----END OPENSSH PRIVATE KEY----->",
]
SECRETS = [secret for text in [*VARIABLES.values(), *ARGUMENTS] for secret in re.findall("<([^<>]+)>", text)]
# What surrounds them.
KEPT = ["postgres://app:", "@db.example.com/x", "-Xmx2g", "Server=h;User=u;", "AccountName=x;", "--verbose", "&c=d", "/usr/local/bin/tool"]


def plain(text):
    return re.sub("[<>]", "", text)


def leaked(text):
    return [secret for secret in SECRETS if secret in text]


class Secrets(ScanTestCase):
    def setUp(self):
        super().setUp()
        self.assertGreaterEqual(len(SECRETS), 40)
        self.first = self.scan_planted()
        self.second = self.scan_planted(MY_TOKEN="other-token-2")

    def scan_planted(self, **changes):
        """A file with all secrets in it."""
        line = self.folder / "line"
        line.write_text(f"root /usr/local/bin/tool {' '.join(map(plain, ARGUMENTS))}\n")
        self.write_tool("ps", f'exec cat "{line}"\n')
        before = set(self.files())
        result = self.scan("/silent", **{name: plain(text) for name, text in VARIABLES.items()} | changes)
        self.assertEqual(result.returncode, 0, result.stderr)
        (name,) = set(self.files()) - before
        return self.out / name

    def outputs(self, *options):
        """The output of each way out of the machine; the last one is the database, as text."""
        database = self.folder / "macs.db"
        database.unlink(missing_ok=True)
        for form in ("json", "ndjson", "csv"):
            yield form, inv("export", "--format", form, self.first, *options)
        yield "report", inv("report", self.first, *options)
        yield "compared", inv("report", "--compare", self.first, self.second, *options)
        yield "diff", inv("diff", "--all", self.first, self.second, *options)
        yield "changes", inv("diff", "--all", "--json", self.first, self.second, *options)
        yield "load", inv("load", database, self.first, *options)
        yield "query", inv("query", "SELECT path, value FROM facts", self.first, *options)
        connection = sqlite3.connect(database)
        self.dump = "\n".join(connection.iterdump())
        connection.close()

    def test_are_in_nothing_that_travels(self):
        for form, result in self.outputs():
            with self.subTest(form=form):
                self.assertEqual(leaked(result.stdout.decode()), [])
        self.assertEqual(leaked(self.dump), [])
        self.assertIn("••• (40 characters)", self.dump)

    def test_leave_what_surrounds_them(self):
        table = inv("export", "--format", "csv", self.first).stdout.decode()
        for text in KEPT:
            self.assertIn(text, table)

    def test_are_counted_in_one_line(self):
        for form, result in self.outputs():
            if form in ("json", "ndjson", "csv", "report", "load", "query"):
                told = re.findall(r"^inv: (?:\w+: (\d+) secrets are masked; --secrets keeps them$)?", result.stderr.decode(), re.MULTILINE)
                self.assertEqual(len(told), 1, form)
                self.assertGreaterEqual(int(told[0]), len(SECRETS), form)

    def test_stay_if_requested(self):
        for form, result in self.outputs("--secrets"):
            if form in ("json", "ndjson", "csv", "load", "query"):
                self.assertNotIn(b"inv: ", result.stderr, form)
        self.assertEqual(len(leaked(self.dump)), len(SECRETS))

    def test_stay_where_the_file_is_read(self):
        values = inv("get", self.first, "/Environment/env-var:*/value", "/Processes/process:*/cmd-line")
        for result in (values, inv("export", "--format", "zxml", self.first)):
            self.assertEqual((len(leaked(result.stdout.decode())), result.stderr), (len(SECRETS), b""))

    def test_that_changed_are_reported_as_changed(self):
        result = inv("diff", "--all", self.first, self.second)
        changes = [line for line in result.stdout.decode().splitlines() if "MY_TOKEN" in line]
        self.assertEqual((result.returncode, len(changes)), (1, 1))
        self.assertIn("••• (13 characters) to ••• (13 characters)", changes[0])

    def test_lines_of_a_long_one_are_hidden_as_names_too(self):
        body = mixed(50, 30)
        path = self.scan_planted(PEM=f"-----BEGIN RSA PRIVATE KEY-----\n{body}==\n-----END RSA PRIVATE KEY-----")
        self.assertIn(body, inv("export", "--format", "zxml", path).stdout.decode())
        for form in ("json", "ndjson", "csv"):
            self.assertNotIn(body, inv("export", "--format", form, path).stdout.decode())


class FalseAlarms(ScanTestCase):
    def check(self, machine):
        before = set(self.files())
        self.scan_silently(machine, "/extended", "/without:environment,processes")
        (name,) = set(self.files()) - before
        result = inv("export", "--format", "csv", self.out / name)
        kept = inv("export", "--format", "csv", "--secrets", self.out / name)
        self.assertEqual((result.stderr, result.stdout), (b"", kept.stdout))

    def test_are_raised_by_no_machine(self):
        for machine in ALL_MACHINES:
            with self.subTest(machine=machine.name):
                self.check(machine)

    @unittest.skipUnless(SAMPLES.is_dir(), "the recordings (../shared/samples/machines) are not beside the repository")
    def test_are_raised_by_no_recording(self):
        for machine in sorted(folder for folder in SAMPLES.iterdir() if folder.is_dir()):
            with self.subTest(machine=machine.name):
                self.check(machine)


if __name__ == "__main__":
    unittest.main()
