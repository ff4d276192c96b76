/*
 * Tests the steps an update passes through before it is installed: comparing versions, judging a
 * release manifest, checking the package's signature, and unpacking the archive. Each step is
 * called directly, without network or server. The verifier and the extractor return an error text
 * that is empty on success, so the tests compare with an empty string for acceptance and look for
 * a telling phrase where the reason for a refusal matters. Signatures come from the real minisign
 * program through the shared test tools, and archives from the hand-made tar writer, so they can
 * contain entries an ordinary tar would not write.
 */
#include "updates/MinisignVerifier.h"
#include "updates/ReleaseManifest.h"
#include "updates/SemanticVersion.h"
#include "updates/TarGzExtractor.h"

#include "UpdateTestKit.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <gtest/gtest.h>

using namespace rz;
using namespace rz::test;

namespace {

// Creates missing parent folders and overwrites an existing file in place. The data is on disk on
// return, as the QFile closes at the end of the scope. A failed ASSERT leaves only this helper,
// not the calling test.
void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

TEST(SemanticVersionTest, Order) {
    // Each entry must come before the next, and the neighbours are chosen for one rule each.
    // Numbers compare as numbers (9 before 64, beta.2 before beta.11), fewer pre-release fields
    // come first (alpha before alpha.1), a number comes before a word (alpha.1 before alpha.beta),
    // and a pre-release comes before its release (rc.1 before 0.2.0).
    const char* ascending[] = {
        "0.1.9",        "0.1.64",        "0.2.0-alpha", "0.2.0-alpha.1", "0.2.0-alpha.beta",
        "0.2.0-beta.2", "0.2.0-beta.11", "0.2.0-rc.1",  "0.2.0",         "1.0.0",
        "10.0.0"};
    for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
        const auto a = SemanticVersion::parse(QString::fromLatin1(ascending[i]));
        const auto b = SemanticVersion::parse(QString::fromLatin1(ascending[i + 1]));
        // Stops here on a failed parse, because the next lines dereference both results.
        ASSERT_TRUE(a && b) << ascending[i];
        EXPECT_LT(SemanticVersion::compare(*a, *b), 0) << ascending[i] << " < " << ascending[i + 1];
        EXPECT_GT(SemanticVersion::compare(*b, *a), 0);
    }
    // A leading "v" is accepted, and build metadata after "+" has no say in the order.
    EXPECT_EQ(SemanticVersion::compare(*SemanticVersion::parse(QStringLiteral("v1.2.3+build.5")),
                                       *SemanticVersion::parse(QStringLiteral("1.2.3"))),
              0);
    // Besides wrong shapes, this covers leading zeros in the core and in a pre-release number, an
    // empty pre-release, a leading space, and a number too large for 64 bits.
    for (const char* bad : {"", "1.2", "1.2.3.4", "01.2.3", "1.2.3-", "1.2.3-01", "a.b.c", " 1.2.3",
                            "99999999999999999999.0.0"})
        EXPECT_FALSE(SemanticVersion::parse(QString::fromLatin1(bad))) << bad;
}

TEST(ReleaseManifestTest, Outcomes) {
    // The running version is 0.1.64 on linux-x86_64. The third case lists only Windows under
    // "platforms" and falls back to the top-level package, while the same list without a top-level
    // package is an error. An equal version with an empty platform table is "none" and not an
    // error, so the version decides before a package is looked for. 0.1.64-rc.1 is older than
    // 0.1.64 and gives "none" too.
    struct Case {
        const char* json;
        const char* expect; // "update", "none", or a part of the error text
    } cases[] = {
        {R"({"version":"0.2.0","notes":"n","pub_date":"2026-12-01T00:00:00Z",
            "platforms":{"linux-x86_64":{"url":"https://h/p.tar.gz","signature":"c2ln"}}})",
         "update"},
        {R"({"version":"0.2.0","url":"https://h/p.tar.gz","signature":"c2ln"})", "update"},
        {R"({"version":"0.2.0","notes":null,"platforms":{"windows-x86_64":{"url":"https://h/x","signature":"s"}},
            "url":"https://h/p.tar.gz","signature":"c2ln"})",
         "update"},
        {R"({"version":"0.1.64","platforms":{}})", "none"},
        {R"({"version":"0.1.63","url":"https://h/p","signature":"s"})", "none"},
        {R"({"version":"0.1.64-rc.1","url":"https://h/p","signature":"s"})", "none"},
        {R"({"version":"0.2.0","platforms":{"windows-x86_64":{"url":"https://h/x","signature":"s"}}})",
         "no package for linux-x86_64"},
        {R"({"version":"0.2.0","url":"http://h/p.tar.gz","signature":"s"})", "not an HTTPS address"},
        {R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"https://h/p"}}})", "\"signature\""},
        {R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":7,"signature":"s"}}})", "\"url\""},
        {R"({"version":"0.2.0","platforms":[],"url":"https://h/p","signature":"s"})", "\"platforms\""},
        {R"({"version":"0.2.0","platforms":{"linux-x86_64":"https://h/p"}})", "not an object"},
        {R"({"version":2,"url":"https://h/p","signature":"s"})", "\"version\""},
        {R"({"version":"0.2.0","notes":["a"],"url":"https://h/p","signature":"s"})", "\"notes\""},
        {R"({"version":"latest","url":"https://h/p","signature":"s"})", "not a semantic version"},
        {R"(["version"])", "not a JSON object"},
        {R"({"version":"0.2.0",)", "not valid JSON"},
        {"", "not valid JSON"},
    };
    for (const Case& c : cases) {
        const ManifestOutcome outcome = evaluateReleaseManifest(
            QByteArray(c.json), QStringLiteral("linux-x86_64"), QStringLiteral("0.1.64"));
        const std::string expect = c.expect;
        if (expect == "update") {
            // The outcome is a variant: a ReleaseInfo for an update, monostate for none, a QString
            // for an error. get_if gives null for a different outcome, and the ASSERT then stops
            // before the fields are read.
            const auto* r = std::get_if<ReleaseInfo>(&outcome);
            ASSERT_TRUE(r) << c.json;
            EXPECT_EQ(r->version, "0.2.0");
            EXPECT_EQ(r->currentVersion, "0.1.64");
            EXPECT_EQ(r->url.toString(), "https://h/p.tar.gz");
            EXPECT_EQ(r->signature, "c2ln");
        } else if (expect == "none") {
            EXPECT_TRUE(std::holds_alternative<std::monostate>(outcome)) << c.json;
        } else {
            const auto* e = std::get_if<QString>(&outcome);
            ASSERT_TRUE(e) << c.json;
            EXPECT_TRUE(e->contains(QString::fromLatin1(c.expect))) << e->toStdString();
        }
    }
    // The first case is the one that carries both notes and a date, so it must stay first in the
    // table. std::get throws if the outcome is anything but an update.
    const auto full = std::get<ReleaseInfo>(evaluateReleaseManifest(
        QByteArray(cases[0].json), QStringLiteral("linux-x86_64"), QStringLiteral("0.1.64")));
    EXPECT_EQ(full.notes, "n");
    EXPECT_EQ(full.date, "2026-12-01T00:00:00Z");
}

// Every test gets a fresh folder, while the key pairs are shared by the whole program, since
// making them means running minisign.
class MinisignTest : public ::testing::Test {
protected:
    TempDir files;
    const MinisignKeys* keys = &updateTestTools().keys;
    const MinisignKeys* other = &updateTestTools().otherKeys;

    MinisignPublicKey ourKey() const {
        QString error;
        const auto key = MinisignPublicKey::fromBase64Line(keys->base64Line(), &error);
        EXPECT_TRUE(key) << error.toStdString();
        return *key;
    }
    // Takes the signature in Base64, as sign() returns it, and decodes it before the check. The
    // result is the error text, empty when the signature holds. The default limit for legacy
    // signatures is 1 << 20 = 1,048,576 bytes.
    QString verify(const QString& file, const QString& signatureBase64, qint64 maxLegacy = 1 << 20) const {
        return verifyMinisignFile(file, QByteArray::fromBase64(signatureBase64.toLatin1()), ourKey(),
                                  maxLegacy);
    }
};

TEST_F(MinisignTest, AcceptsPrehashedAndLegacySignaturesOfOurKey) {
    const QString file = files.file(QStringLiteral("package.bin"));
    // The size lies between the two limits used below: under 1,048,576, so the legacy signature
    // passes, and over 1000, so the last check refuses it.
    writeFile(file, QByteArray(100'000, 'x'));
    // The public key file as the build takes it: a comment line (the key id's hex digits vary in
    // number) and the key itself, 42 bytes in 56 Base64 characters.
    const QList<QByteArray> lines = QByteArray::fromBase64(keys->base64Line()).trimmed().split('\n');
    // trimmed() took off the final newline; otherwise split() would add a third, empty line.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].size(), 56);
    EXPECT_EQ(verify(file, keys->sign(file)), QString());
    EXPECT_EQ(verify(file, keys->sign(file, true)), QString());
    // The legacy form needs the whole file in memory, so it has a size limit.
    EXPECT_FALSE(verify(file, keys->sign(file, true), 1000).isEmpty());
}

TEST_F(MinisignTest, RefusesForgeries) {
    const QString file = files.file(QStringLiteral("forged.bin"));
    writeFile(file, QByteArray("the real package"));
    // The trusted comment is set by hand so that the edit below finds "timestamp:1" in it.
    const QString good = keys->sign(file, false, QStringLiteral("timestamp:1 file:forged.bin"));
    const QString goodLegacy = keys->sign(file, true);
    // A correct signature of the same file, made with the other key: only the key is wrong.
    const QString foreign = other->sign(file);
    const QByteArray goodText = QByteArray::fromBase64(good.toLatin1());

    const auto b64 = [](const QByteArray& text) { return QString::fromLatin1(text.toBase64()); };
    // The trusted comment has a signature of its own. Editing it leaves the file's signature
    // intact, so the refusal must come from that second check, as the expected text shows.
    QByteArray editedComment = goodText;
    editedComment.replace("timestamp:1", "timestamp:2");
    QByteArray prehashedAsLegacy = goodText; // flip the algorithm id "ED" -> "Ed" in the Base64 blob
    {
        QList<QByteArray> lines = goodText.split('\n');
        QByteArray blob = QByteArray::fromBase64(lines[1]);
        blob[1] = 'd';
        lines[1] = blob.toBase64();
        prehashedAsLegacy = lines.join('\n');
    }

    EXPECT_TRUE(verify(file, foreign).contains(QStringLiteral("another key")));
    EXPECT_TRUE(verify(file, b64(editedComment)).contains(QStringLiteral("trusted comment")));
    EXPECT_FALSE(verify(file, b64(prehashedAsLegacy)).isEmpty());
    EXPECT_FALSE(verify(file, b64("untrusted comment: x\n")).isEmpty());
    // Cuts into the last line, which holds the signature over the trusted comment.
    EXPECT_FALSE(verify(file, b64(goodText.left(goodText.size() - 10))).isEmpty());

    // Same length with only the last letter changed, so comparing sizes would not notice. This has
    // to follow the checks above, which need the original content.
    writeFile(file, QByteArray("the real packagf"));
    EXPECT_TRUE(verify(file, good).contains(QStringLiteral("does not match")));
    EXPECT_TRUE(verify(file, goodLegacy).contains(QStringLiteral("does not match")));
}

// What was verified must also be what gets unpacked, even if the name points to another file in
// between. The open file is therefore handed to both steps, and the path is not looked up again.
TEST_F(MinisignTest, VerifiesAndUnpacksTheSameOpenFile) {
    const QString path = files.file(QStringLiteral("package.tar.gz"));
    TarGzWriter good, evil;
    good.file("app/bin/rororoz", "signed program", 0755);
    evil.file("app/bin/rororoz", "swapped program", 0755);
    writeFile(path, good.gzipped());
    const QString signature = keys->sign(path);
    QFile opened(path);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    // Another file takes the name after it was opened.
    writeFile(path + QStringLiteral(".evil"), evil.gzipped());
    // rename() puts a different file under the name, while the open descriptor keeps the signed
    // one. Writing to the path in place would instead change the very file that is open.
    ASSERT_TRUE(::rename(QFile::encodeName(path + QStringLiteral(".evil")).constData(),
                         QFile::encodeName(path).constData()) == 0);
    // Looked up by name, the signature now meets the swapped archive and fails; the open file
    // below still passes.
    EXPECT_FALSE(verify(path, signature).isEmpty());
    ASSERT_EQ(verifyMinisign(opened, QByteArray::fromBase64(signature.toLatin1()), ourKey(), 1 << 20),
              QString());
    const QString out = files.file(QStringLiteral("out"));
    QDir().mkpath(out);
    // The verifier has already read through this descriptor, so this also shows that extraction
    // still starts at the beginning of the archive.
    ASSERT_EQ(extractTarGz(opened.handle(), out, {}), QString());
    EXPECT_EQ(readFile(out + QStringLiteral("/app/bin/rororoz")), QByteArray("signed program"));
}

TEST(MinisignKeyTest, RefusesMalformedKeys) {
    // In order: empty text, a key of full length without its comment line, a key that is too
    // short, and a key line that is not Base64.
    for (const QByteArray& text :
         {QByteArray(), QByteArray("RWRqEu2BjjJzlCT4yNISXoV1b6R6iIylp9vYGEQ1kQpudpYAl5KNZfGz\n"),
          QByteArray("untrusted comment: k\nRWRqEu2B\n"), QByteArray("untrusted comment: k\n!!!!\n")})
        EXPECT_FALSE(MinisignPublicKey::fromText(text)) << text.toStdString();
    EXPECT_FALSE(MinisignPublicKey::fromBase64Line("not base64 at all!"));
}

// Extraction of hand-made archives: what is refused, and what a good one leaves behind.
class TarGzTest : public ::testing::Test {
protected:
    TempDir dir;
    // Creates the target folder before extracting. Several calls in one test share the same
    // archive name and target, so what an earlier call unpacked is still there for the next.
    QString extract(const TarGzWriter& tar, TarGzLimits limits = {}) {
        const QString archive = dir.file(QStringLiteral("p.tar.gz"));
        writeFile(archive, tar.gzipped());
        QDir().mkpath(dir.file(QStringLiteral("out")));
        return extractTarGz(archive, dir.file(QStringLiteral("out")), limits);
    }
};

TEST_F(TarGzTest, UnpacksFilesFoldersAndInsideLinks) {
    TarGzWriter tar;
    tar.dir("app/");
    // The leading "./" must not change where the file lands; it is looked up below as
    // app/bin/rororoz.
    tar.file("./app/bin/rororoz", "#!/bin/sh\n", 04755);
    // 1500 bytes fill two blocks and part of a third, so the extractor has to skip 36 bytes of
    // padding to find the next header.
    tar.file("app/share/rororoz/a.txt", QByteArray(1500, 'a'));
    // A symbolic link counts from its own folder: app/lib/../share/rororoz is app/share/rororoz,
    // still inside. A hard link names its target from the archive's root, as the next entry does.
    tar.symlink("app/lib/current", "../share/rororoz");
    tar.hardlink("app/b.txt", "app/share/rororoz/a.txt");
    ASSERT_EQ(extract(tar), QString());
    const QString root = dir.file(QStringLiteral("out/app"));
    EXPECT_EQ(readFile(root + QStringLiteral("/share/rororoz/a.txt")), QByteArray(1500, 'a'));
    EXPECT_EQ(readFile(root + QStringLiteral("/b.txt")), QByteArray(1500, 'a'));
    EXPECT_EQ(readFile(root + QStringLiteral("/lib/current/a.txt")), QByteArray(1500, 'a'));
    const QFileInfo program(root + QStringLiteral("/bin/rororoz"));
    EXPECT_TRUE(program.isExecutable());
    EXPECT_FALSE(program.permissions() & QFileDevice::WriteOther);
}

TEST_F(TarGzTest, ReadsGnuLongNamesAndLinks) {
    // 4 + 120 + 1 + 80 = 205 characters, more than the 100 the header's name field can hold.
    const QByteArray deep = "app/" + QByteArray(120, 'd') + "/" + QByteArray(80, 'f');
    TarGzWriter tar;
    // The long name replaces the "ignored" in the header that follows. GNU tar ends it with a NUL,
    // which must not become part of the file name.
    tar.meta('L', deep + '\0');
    tar.file("ignored", "long");
    // Seen from app/lib, this leads to the file written above, so reading the link gives "long".
    tar.meta('K', "../" + QByteArray(120, 'd') + "/" + QByteArray(80, 'f') + '\0');
    tar.symlink("app/lib/link", "ignored");
    ASSERT_EQ(extract(tar), QString());
    EXPECT_EQ(readFile(dir.file(QStringLiteral("out/")) + QString::fromLatin1(deep)), QByteArray("long"));
    EXPECT_EQ(readFile(dir.file(QStringLiteral("out/app/lib/link"))), QByteArray("long"));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("out/ignored"))));
}

TEST_F(TarGzTest, RefusesHostileEntries) {
    // Each build function fills one archive, and error is the phrase its refusal must contain. For
    // links the target is resolved from the link's folder: app/l to "../../x" ends one level above
    // the output folder. linkToRoot resolves to the output folder itself and is refused all the
    // same.
    struct Case {
        const char* name;
        std::function<void(TarGzWriter&)> build;
        const char* error;
    } cases[] = {
        {"parent", [](TarGzWriter& t) { t.file("app/../../evil", "x"); }, "leaving its folder"},
        {"absolute", [](TarGzWriter& t) { t.file("/tmp/rororoz-evil", "x"); }, "absolute path"},
        {"absoluteLink", [](TarGzWriter& t) { t.symlink("app/l", "/etc"); }, "link leaving"},
        {"climbingLink", [](TarGzWriter& t) { t.symlink("app/l", "../../x"); }, "link leaving"},
        {"linkToRoot", [](TarGzWriter& t) { t.symlink("app/l", ".."); }, "link leaving"},
        {"climbAfterName", [](TarGzWriter& t) { t.symlink("l", "a/../.."); }, "link leaving"},
        {"throughLink",
         [](TarGzWriter& t) {
             // The link stays inside and is fine by itself; what is refused is writing a file
             // below it.
             t.dir("app/d/");
             t.symlink("app/l", "d");
             t.file("app/l/x", "x");
         },
         "through a link"},
        {"overLink",
         [](TarGzWriter& t) {
             // Following the link when writing app/l would overwrite app/t, so an existing link
             // may not be written over as a file.
             t.file("app/t", "x");
             t.symlink("app/l", "t");
             t.file("app/l", "y");
         },
         "through a link"},
        {"hardlinkOut", [](TarGzWriter& t) { t.hardlink("app/h", "../../etc/passwd"); },
         "leaving its folder"},
        {"device", [](TarGzWriter& t) { t.special("app/dev", '3'); }, "special file"},
        {"fifo", [](TarGzWriter& t) { t.special("app/fifo", '6'); }, "special file"},
        // A NUL inside a pax value ends the name where the link is made: the check sees that name.
        {"paxLinkWithNul",
         [](TarGzWriter& t) {
             // The length is given so that the NUL stays in the value; a C string would end after
             // "..". This linkpath replaces the harmless "inside" in the link's own header.
             t.pax({{"linkpath", QByteArray("..\0/inside", 9)}});
             t.symlink("l", "inside");
             t.file("l/x", "x");
         },
         "link leaving"},
        {"paxPathWithNul",
         [](TarGzWriter& t) {
             // Up to the NUL the path is "..", the folder above the output, and it takes the place
             // of the plain "x" in the next header.
             t.pax({{"path", QByteArray("..\0/x", 5)}});
             t.file("x", "x");
         },
         "leaving its folder"},
        {"sparse",
         [](TarGzWriter& t) {
             // These records declare a file of 1,000,000 bytes of which only 5 are stored.
             // Unpacking the 5 bytes as an ordinary file would give the wrong content, so the
             // entry is refused.
             t.pax(
                 {{"GNU.sparse.size", "1000000"}, {"GNU.sparse.numblocks", "1"}, {"GNU.sparse.map", "0,5"}});
             t.file("app/holes", "hello");
         },
         "sparse"},
    };
    for (const Case& c : cases) {
        TempDir fresh;
        TarGzWriter tar;
        c.build(tar);
        const QString archive = fresh.file(QStringLiteral("p.tar.gz"));
        writeFile(archive, tar.gzipped());
        // The output folder lies three levels down, so an entry that climbs one or two levels
        // still ends up inside the temporary folder.
        const QString out = fresh.file(QStringLiteral("a/b/out"));
        QDir().mkpath(out);
        const QString error = extractTarGz(archive, out, {});
        // Checking the reason, not just the failure, makes a case fail if it is refused for
        // something other than what it was built for.
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.error))) << c.name << ": " << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(fresh.file(QStringLiteral("a/evil")))) << c.name;
        // This is where paxLinkWithNul would write: "l" would point to a/b, and "l/x" would become
        // a/b/x.
        EXPECT_FALSE(QFileInfo::exists(fresh.file(QStringLiteral("a/b/x")))) << c.name;
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/rororoz-evil")));
}

TEST_F(TarGzTest, RefusesDamageAndExcess) {
    TarGzWriter many;
    for (int i = 0; i < 5; ++i)
        many.file("f" + QByteArray::number(i), "x");
    // The limits are total bytes first, then the number of entries. Five one-byte files stay far
    // below 1 << 20 bytes, so only the count of 3 can stop them.
    EXPECT_TRUE(extract(many, {1 << 20, 3}).contains(QStringLiteral("too many")));

    TarGzWriter big;
    big.file("f", QByteArray(5000, 'x'));
    // 5000 bytes against 4000, with one entry of the ten allowed, so here it is the size that
    // refuses.
    EXPECT_TRUE(extract(big, {4000, 10}).contains(QStringLiteral("more than allowed")));

    // Hard links are copies and count in full: one small file linked many times cannot pass the cap.
    TarGzWriter links;
    links.file("a", QByteArray(1000, 'a'));
    for (int i = 0; i < 30; ++i)
        links.hardlink("h" + QByteArray::number(i), "a");
    // The file and 30 links make 31 entries, under the limit of 100, but count as 31,000 bytes.
    // The fourth link already brings the total to 5000.
    EXPECT_TRUE(extract(links, {4000, 100}).contains(QStringLiteral("more than allowed")));

    // A base-256 size beyond any real file is damage, not a number to count with.
    TarGzWriter huge;
    // A first byte with its high bit set marks a binary size. The remaining 11 bytes give 2^87 -
    // 1, far more than 64 bits hold.
    huge.rawSizeFile("f", QByteArray("\x80\x7f\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", 12));
    EXPECT_FALSE(extract(huge).isEmpty());
    TarGzWriter negative;
    // With every bit set, the field reads as -1 in two's complement; a negative size must not slip
    // under the limit.
    negative.rawSizeFile("f", QByteArray("\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", 12));
    EXPECT_FALSE(extract(negative).isEmpty());

    const QString archive = dir.file(QStringLiteral("bad.tar.gz"));
    QDir().mkpath(dir.file(QStringLiteral("bad")));
    writeFile(archive, QByteArray(2048, 'x'));
    EXPECT_TRUE(
        extractTarGz(archive, dir.file(QStringLiteral("bad")), {}).contains(QStringLiteral("not a gzip")));
    const QByteArray gz = big.gzipped();
    // The gzip header is intact but the stream breaks off. The default limits apply here, so the
    // refusal does not come from the 4000-byte cap used for this archive above.
    writeFile(archive, gz.left(gz.size() / 2));
    EXPECT_FALSE(extractTarGz(archive, dir.file(QStringLiteral("bad")), {}).isEmpty());
    // The target folder exists, so only the missing archive can cause the error.
    EXPECT_FALSE(extractTarGz(dir.file(QStringLiteral("missing.tar.gz")), dir.file(QStringLiteral("bad")), {})
                     .isEmpty());
}

} // namespace
