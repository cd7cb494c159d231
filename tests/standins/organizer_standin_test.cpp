#include "Netrc.h"
#include "Radicale.h"
#include "bus/DdeTextBox.h"
#include "runtime/RuntimeError.h"
#include "support/Shown.h"
#include "PrivateBus.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <optional>
#include <tuple>

namespace {

const QString kSample = QStringLiteral(PENLARK_TEST_DATA "/addresses.json");

int ErrorNumberOf(const std::function<void()>& action) try {
  action();
  return 0;
} catch (const RuntimeError& error) {
  return error.number();
}

QByteArray InCategories(QByteArray card, const QByteArray& categories) {
  return card.replace("END:VCARD", "CATEGORIES:" + categories + "\r\nEND:VCARD");
}

class OrganizerStandinTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bus.ok()) << bus.lastError().toStdString(); }

  QProcess* Start(const QStringList& arguments) {
    QProcess* process = bus.Start(QStringLiteral(PENLARK_ORGANIZER_BIN), arguments, kService);
    EXPECT_NE(process, nullptr) << bus.lastError().toStdString();
    return process;
  }

  // A conversation on a section of the topic's file, by last name.
  static void Open(DdeTextBox& on, const QString& topic, const QString& section = QStringLiteral("Address")) {
    on.SetLinkTopic(QStringLiteral("Organize200|") + topic);
    on.SetLinkMode(2);
    on.LinkExecute(QStringLiteral("[SelectSection(\"%1\")]").arg(section));
    on.LinkExecute(QStringLiteral("[SelectIndex(\"LastName\")]"));
  }

  QString Request(const QString& item) {
    box.SetLinkItem(item);
    box.LinkRequest();
    return box.Text();
  }

  // The last names of one section in index order, each followed by its first name when it
  // has one ("Lee Ann"), in a conversation of its own.
  QStringList SectionNames(const QString& topic, const QString& section) {
    Open(box, topic, section);
    QStringList names;
    for (box.LinkExecute(QStringLiteral("[Find(\"\")]")); Request(QStringLiteral("RESULT")) != QLatin1String("-1");
         box.LinkExecute(QStringLiteral("[Find(\"<NEXT>\")]")))
      names << (Request(QStringLiteral("LastName")) + u' ' + Request(QStringLiteral("FirstName"))).trimmed();
    box.SetLinkMode(0);
    return names;
  }

  const QString kService = DdeServiceName(QStringLiteral("Organize200"));
  PrivateBus bus;
  QTemporaryDir dir;
  DdeTextBox box{nullptr, bus.connection()};
};

TEST_F(OrganizerStandinTest, UnusableDataFileIsNamedAndNothingIsServed) {
  const std::tuple<const char*, QByteArray, QString> rows[] = {  // file, its bytes (null: none), what is said
      {"syntax.json", "{\n  \"sections\": [\n    {\"name\": \"Address\" \"records\": []}\n  ]\n}\n",
       ".json:3: not valid JSON"},
      {"missing.json", QByteArray(), ": cannot open"},
      {"field.json", R"({"sections": [{"name": "A", "records": [{"Lastname": "Lee"}]}]})", "\"Lastname\""},
      {"number.json", R"({"sections": [{"name": "A", "records": [{"Zip": 12345}]}]})", "\"Zip\""},
      {"packed.vcf", QByteArray::fromHex("1f8b0800000000000003") + Card("u1", "Hale", "Ann"), ": not text"},
  };
  for (const auto& [name, bytes, says] : rows) {
    SCOPED_TRACE(name);
    const QString path = dir.filePath(QString::fromLatin1(name));
    if (!bytes.isNull()) { ASSERT_TRUE(PutBytes(path, bytes)); }
    QString err;
    EXPECT_NE(bus.Run(QStringLiteral(PENLARK_ORGANIZER_BIN), {kSample, path}, nullptr, &err), 0);
    EXPECT_TRUE(err.contains(path + u':') && err.contains(says)) << err.toStdString();
  }
  EXPECT_FALSE(bus.HasName(kService));
}

// A topic is any path to a served file or folder. Every .vcf file of a folder, any case of
// ".vcf", one card or many, is one address book named after the folder; other files and
// sub-folders are not read. A file of its own is served by its path. The search tests use
// the commands as they should be written; written any other way each is refused with 285
// and the conversation goes on, to a stalled item (286) and a server restarted, which is
// not the partner (291).
TEST_F(OrganizerStandinTest, AnyPathIsATopicStrictCommandsThenA286StallThenARestartedServerThatIsNotThePartner) {
  const QString served = dir.filePath(QStringLiteral("book.json"));
  ASSERT_TRUE(QFile::copy(kSample, served));
  const QString folder = dir.filePath(QStringLiteral("contacts"));
  ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
  ASSERT_TRUE(PutBytes(folder + "/a.vcf",
                       InCategories(Card("a", "Hale", "Ann"), "Clients,Leeds") + Card("b", "Brown", "Liz")));
  ASSERT_TRUE(PutBytes(folder + "/B.VCF", InCategories(Card("c", "Cole", "Sam"), "clients,Contacts")));
  ASSERT_TRUE(PutBytes(folder + "/c.vcf", "BEGIN:VCARD\r\nN:Unended;Card\r\n" + Card("d", "Dunn", "Al")));
  ASSERT_TRUE(PutBytes(folder + "/notes.txt", Card("e", "Text", "Not")));
  ASSERT_TRUE(PutBytes(folder + "/sub/d.vcf", Card("f", "Below", "Not")));
  const QString file = dir.filePath(QStringLiteral("contacts.vcf"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(PENLARK_TEST_DATA "/vcard/export-3.0.vcf"), file));
  QProcess* organizer = Start({QStringLiteral("--stall-item"), QStringLiteral("Zip"),
                               QDir::current().relativeFilePath(served), folder + u'/', file});
  ASSERT_NE(organizer, nullptr);
  const std::pair<QString, int> rows[] = {  // topic, error
      {served, 0}, {kSample, 282} /* same bytes, another file */, {dir.filePath(QStringLiteral("none.json")), 282},
  };
  for (const auto& [topic, error] : rows) {
    SCOPED_TRACE(topic.toStdString());
    DdeTextBox other(nullptr, bus.connection());
    EXPECT_EQ(ErrorNumberOf([&, topic = topic] { Open(other, topic); }), error);
    EXPECT_EQ(other.LinkMode(), error ? 0 : 2);
  }
  EXPECT_EQ(SectionNames(folder, QStringLiteral("Contacts")),
            QStringList({"Brown Liz", "Cole Sam", "Dunn Al", "Hale Ann"}));
  EXPECT_EQ(SectionNames(folder, QStringLiteral("clients")), QStringList({"Cole Sam", "Hale Ann"}));
  EXPECT_EQ(SectionNames(folder + QStringLiteral("/./"), QStringLiteral("Leeds")), QStringList({"Hale Ann"}));
  EXPECT_EQ(SectionNames(file, QStringLiteral("Hull")), QStringList{"Brown Carol"});
  Open(box, file, QStringLiteral("contacts"));
  box.LinkExecute(QStringLiteral("[SelectIndex(\"Company\")]"));
  box.LinkExecute(QStringLiteral("[Find(\"brown\")]"));
  EXPECT_EQ(Request(QStringLiteral("Address")), QStringLiteral("Quayside House\r2 Dock Street\rSuite 4"));

  Open(box, served);
  for (const char* command : {R"([selectsection("Address")])", R"([SelectSection( "Address")])",
                              R"(SelectSection("Address"))", R"([SelectSection("Address")][Find("Lee")])",
                              R"([Find("Le"e")])", R"([Sort("LastName")])", ""}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(ErrorNumberOf([&] { box.LinkExecute(QString::fromUtf8(command)); }), 285);
  }
  EXPECT_EQ(ErrorNumberOf([&] { Request(QStringLiteral("business/title")); }), 285);
  box.SetLinkTimeout(60);
  box.LinkExecute(QStringLiteral("[Find(\"LEE\")]"));
  EXPECT_EQ(ErrorNumberOf([&] { Request(QStringLiteral("Zip")); }), 286);
  EXPECT_EQ(Request(QStringLiteral("City")), QStringLiteral("Leeds"));
  bus.Stop(organizer);
  const QString err = QString::fromUtf8(organizer->readAllStandardError());
  EXPECT_TRUE(err.contains(folder + QStringLiteral("/c.vcf:1: card skipped"))) << err.toStdString();
  ASSERT_TRUE(bus.WaitNameGone(kService));
  EXPECT_EQ(ErrorNumberOf([&] { box.LinkExecute(QStringLiteral("[Find(\"x\")]")); }), 291);
  ASSERT_NE(Start({kSample}), nullptr);
  EXPECT_EQ(ErrorNumberOf([&] { Request(QStringLiteral("RESULT")); }), 291);
}

// penlark-organizer keeping a local copy of an address book on a real Radicale.
class CardDavTest : public OrganizerStandinTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OrganizerStandinTest::SetUp());
    ASSERT_TRUE(server.ok()) << "Radicale did not start";
    ASSERT_TRUE(PutBytes(netrc, "machine 127.0.0.1\n  login anna\n  password secret\n"));
  }

  // penlark-organizer with the netrc file, checking at every conversation; waits until it
  // serves (a large first copy takes a while) and returns it, or nothing when it ended.
  QProcess* Start(const QString& url, const QString& netrcFile, QString* err = nullptr) {
    auto* process = new QProcess;
    QProcessEnvironment environment = bus.Environment();
    environment.insert(QStringLiteral("NETRC"), netrcFile);
    process->setProcessEnvironment(environment);
    EndWithTest(*process);
    process->start(QStringLiteral(PENLARK_ORGANIZER_BIN), {"--check-every", "0", "--carddav", url, copy});
    started.emplace_back(process);
    for (QDeadlineTimer deadline(120000); !deadline.hasExpired() && !process->waitForFinished(50);)
      if (bus.HasName(kService)) return process;
    if (err) *err = QString::fromUtf8(process->readAllStandardError());
    return nullptr;
  }
  QString Stop(QProcess* organizer) {
    bus.Stop(organizer);
    EXPECT_TRUE(bus.WaitNameGone(kService));
    return QString::fromUtf8(organizer->readAllStandardError());
  }
  QStringList Served() { return SectionNames(copy, QStringLiteral("copy")); }

  Radicale server{dir.path()};
  const QString netrc = dir.filePath(QStringLiteral("netrc"));
  const QString copy = dir.filePath(QStringLiteral("copy.vcf"));
  std::vector<std::unique_ptr<QProcess>> started;
};

// From the server's URL: the principal, its address-book home, the collection, its cards. A
// card changed there is seen at the next conversation. A server that hangs, then one that is
// gone, never holds up a conversation; the copy is served on, and again at the next start
// with its age.
TEST_F(CardDavTest, CardsOnTheServerAreServedKeptUpToDateAndServedOnWhenTheServerStops) {
  ASSERT_EQ(server.Put("/anna/contacts/", Card("u1", "Hale", "Ann") + Card("u2", "Brown", "Liz")), 201);
  QProcess* organizer = Start(server.Url(), netrc);
  ASSERT_NE(organizer, nullptr);
  EXPECT_EQ(Served(), QStringList({"Brown Liz", "Hale Ann"}));
  ASSERT_EQ(server.Put("/anna/contacts/u1.vcf", Card("u1", "Hall", "Ann")), 201);
  ASSERT_EQ(server.Put("/anna/contacts/u3.vcf", Card("u3", "Cole", "Sam")), 201);
  const QStringList changed = {"Brown Liz", "Cole Sam", "Hall Ann"};
  EXPECT_EQ(Served(), changed);
  EXPECT_EQ(ReadBytes(copy).count("BEGIN:VCARD"), 3);
  server.Signal(SIGSTOP);
  box.SetLinkTimeout(40);  // the check waits 1.5 s at most
  EXPECT_EQ(Served(), changed);
  server.Stop();
  EXPECT_EQ(Served(), changed);
  const QString said = Stop(organizer);
  EXPECT_TRUE(said.contains(copy + QStringLiteral(": brought up to date"))) << "no report of the new copy";
  EXPECT_TRUE(said.contains(QStringLiteral("not brought up to date, still serving the copy: cannot reach")));
  QString err;
  organizer = Start(server.Url(), netrc, &err);
  ASSERT_NE(organizer, nullptr) << err.toStdString();
  EXPECT_EQ(Served(), changed);
  EXPECT_TRUE(Stop(organizer).contains(QStringLiteral("serving the local copy %1, written ").arg(copy)));
}

// Without a local copy, nothing is served when the first one cannot be made. A collection
// given by its own URL, not found from the server's, of ten thousand cards.
TEST_F(CardDavTest, AWrongPasswordOrAnUnusableUrlAtTheFirstStartEndsItThenTenThousandCardsAreServed) {
  ASSERT_EQ(server.Put("/anna/contacts/", Card("u1", "Hale", "Ann")), 201);
  const QString wrong = dir.filePath(QStringLiteral("wrong"));
  ASSERT_TRUE(PutBytes(wrong, "default login anna password guess\n"));
  const std::tuple<QString, QString, QString> rows[] = {  // URL, netrc file, what is said
      {server.Url(), wrong, "refused the login for 127.0.0.1 in the netrc file " + wrong},
      {server.Url(), dir.filePath(QStringLiteral("none")), "asks for a login, and the netrc file"},
      {server.Url(QStringLiteral("/anna/gone/")), netrc, "answered 404"},
      {server.Url(QStringLiteral("/anna/contacts/u1.vcf")), netrc, "/anna/contacts/u1.vcf is not an address book"},
      {QStringLiteral("http://127.0.0.1:1/"), netrc, "cannot reach http://127.0.0.1:1/"},
      {QStringLiteral("http://anna:secret@127.0.0.1/"), netrc, "no login in the URL"},
  };
  for (const auto& [url, netrcFile, says] : rows) {
    SCOPED_TRACE(says.toStdString());
    QString err;
    EXPECT_EQ(Start(url, netrcFile, &err), nullptr);
    EXPECT_TRUE(err.contains(says)) << err.toStdString();
    EXPECT_FALSE(QFile::exists(copy));
  }
  ASSERT_EQ(server.Put("/anna/many/", NumberedCards(10000)), 201);
  QProcess* organizer = Start(server.Url(QStringLiteral("/anna/many/")), netrc);
  ASSERT_NE(organizer, nullptr);
  Open(box, copy, QStringLiteral("copy"));
  box.LinkExecute(QStringLiteral("[Find(\"name0999\")]"));
  EXPECT_EQ(Request(QStringLiteral("LastName")), QStringLiteral("Name09990"));
  EXPECT_EQ(ReadBytes(copy).count("BEGIN:VCARD"), 10000);
  Stop(organizer);
}

TEST(NetrcTest, LoginsAreFoundAsCurlFindsThem) {
  const QByteArray text =
      "# a comment line: machine h login no\n"
      "machine Dav.Example login \"ann lee\" password \"a\\\"b\\\\c\"\n"
      "macdef init\nmachine inmacro login no password no\n\n"
      "machine other account x login o password p machine dav.example login second password no\n"
      "default login d password e\n";
  const std::tuple<const char*, NetrcLogin> rows[] = {
      {"dav.example", NetrcLogin{"ann lee", "a\"b\\c"}},
      {"other", NetrcLogin{"o", "p"}},
      {"inmacro", NetrcLogin{"d", "e"}},
  };
  for (const auto& [host, expected] : rows) {
    SCOPED_TRACE(host);
    const std::optional<NetrcLogin> found = NetrcLookup(text, QString::fromLatin1(host));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(std::pair(found->login, found->password), std::pair(expected.login, expected.password));
  }
  EXPECT_FALSE(NetrcLookup("machine a login b password c\n", QStringLiteral("x")).has_value());
}

}  // namespace
