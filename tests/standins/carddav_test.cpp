#include "Netrc.h"
#include "Radicale.h"
#include "SectionWalk.h"
#include "ChildProcesses.h"
#include "PrivateBus.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <optional>

namespace {

class CardDavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus.ok()) << bus.lastError().toStdString();
    ASSERT_TRUE(server.ok()) << "Radicale did not start";
    ASSERT_TRUE(WriteBytes(netrc, "machine 127.0.0.1\n  login anna\n  password secret\n"));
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
    organizer->terminate();
    organizer->waitForFinished(5000);
    EXPECT_TRUE(bus.WaitNameGone(kService));
    return QString::fromUtf8(organizer->readAllStandardError());
  }
  QStringList Served() { return SectionNames(box, copy, QStringLiteral("copy")); }
  qsizetype CardsInCopy() {
    QFile file(copy);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count("BEGIN:VCARD") : -1;
  }

  const QString kService = DdeServiceName(QStringLiteral("Organize200"));
  PrivateBus bus;
  QTemporaryDir dir;
  Radicale server{dir.path()};
  const QString netrc = dir.filePath(QStringLiteral("netrc"));
  const QString copy = dir.filePath(QStringLiteral("copy.vcf"));
  DdeTextBox box{nullptr, bus.connection()};
  std::vector<std::unique_ptr<QProcess>> started;
};

// From the server's URL: the principal, its address-book home, the collection, its cards.
TEST_F(CardDavTest, CardsPutOnTheServerAreServedAndACardChangedThereIsSeenAtTheNextConversation) {
  ASSERT_EQ(server.Put("/anna/contacts/", Card("u1", "Hale", "Ann") + Card("u2", "Brown", "Liz")), 201);
  QProcess* organizer = Start(server.Url(), netrc);
  ASSERT_NE(organizer, nullptr);
  EXPECT_EQ(Served(), QStringList({"Brown Liz", "Hale Ann"}));
  ASSERT_EQ(server.Put("/anna/contacts/u1.vcf", Card("u1", "Hall", "Ann")), 201);
  ASSERT_EQ(server.Put("/anna/contacts/u3.vcf", Card("u3", "Cole", "Sam")), 201);
  EXPECT_EQ(Served(), QStringList({"Brown Liz", "Cole Sam", "Hall Ann"}));
  EXPECT_EQ(CardsInCopy(), 3);
  EXPECT_TRUE(Stop(organizer).contains(QStringLiteral("brought up to date"))) << "no report of the new copy";
}

// A server that hangs, then one that is gone, never holds up a conversation; the copy is
// served on, and again at the next start with its age.
TEST_F(CardDavTest, AServerThatStopsWhileServingLeavesTheCopyServed) {
  ASSERT_EQ(server.Put("/anna/contacts/", Card("u1", "Hale", "Ann")), 201);
  QProcess* organizer = Start(server.Url(QStringLiteral("/anna/contacts/")), netrc);
  ASSERT_NE(organizer, nullptr);
  server.Signal(SIGSTOP);
  box.SetLinkTimeout(40);  // the check waits 1.5 s at most
  EXPECT_EQ(Served(), QStringList({"Hale Ann"}));
  server.Stop();
  EXPECT_EQ(Served(), QStringList({"Hale Ann"}));
  EXPECT_TRUE(Stop(organizer).contains(QStringLiteral("not brought up to date, still serving the copy: cannot reach")));
  QString err;
  organizer = Start(server.Url(QStringLiteral("/anna/contacts/")), netrc, &err);
  ASSERT_NE(organizer, nullptr) << err.toStdString();
  EXPECT_EQ(Served(), QStringList({"Hale Ann"}));
  EXPECT_TRUE(Stop(organizer).contains(QStringLiteral("serving the local copy %1, written ").arg(copy)));
}

// Without a local copy, nothing is served when the first one cannot be made.
TEST_F(CardDavTest, AWrongPasswordOrAnUnusableUrlAtTheFirstStartEndsItWithAMessage) {
  ASSERT_EQ(server.Put("/anna/contacts/", Card("u1", "Hale", "Ann")), 201);
  const QString wrong = dir.filePath(QStringLiteral("wrong"));
  ASSERT_TRUE(WriteBytes(wrong, "default login anna password guess\n"));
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
}

TEST_F(CardDavTest, ATenThousandCardCollection) {
  ASSERT_EQ(server.Put("/anna/many/", NumberedCards(10000)), 201);
  QProcess* organizer = Start(server.Url(QStringLiteral("/anna/")), netrc);
  ASSERT_NE(organizer, nullptr);
  box.SetLinkTopic(QStringLiteral("Organize200|") + copy);
  box.SetLinkMode(2);
  for (const char* command : {"[SelectSection(\"copy\")]", "[SelectIndex(\"LastName\")]", "[Find(\"name0999\")]"})
    box.LinkExecute(QString::fromLatin1(command));
  box.SetLinkItem(QStringLiteral("LastName"));
  box.LinkRequest();
  EXPECT_EQ(box.Text(), QStringLiteral("Name09990"));
  EXPECT_EQ(CardsInCopy(), 10000);
  Stop(organizer);
}

TEST(NetrcTest, LoginsAreFoundAsCurlFindsThem) {
  const QByteArray text =
      "# a comment line: machine h login no\n"
      "machine Dav.Example login \"ann lee\" password \"a\\\"b\\\\c\"\n"
      "macdef init\nmachine inmacro login no password no\n\n"
      "machine other account x login o password p machine dav.example login second password no\n"
      "default login d password e\n";
  const std::tuple<const char*, std::optional<NetrcLogin>> rows[] = {
      {"dav.example", NetrcLogin{"ann lee", "a\"b\\c"}},
      {"other", NetrcLogin{"o", "p"}},
      {"inmacro", NetrcLogin{"d", "e"}},
      {"anywhere", NetrcLogin{"d", "e"}},
  };
  for (const auto& [host, expected] : rows) {
    SCOPED_TRACE(host);
    const std::optional<NetrcLogin> found = NetrcLookup(text, QString::fromLatin1(host));
    ASSERT_EQ(found.has_value(), expected.has_value());
    EXPECT_EQ(found->login, expected->login);
    EXPECT_EQ(found->password, expected->password);
  }
  EXPECT_FALSE(NetrcLookup("machine a login b password c\n", QStringLiteral("x")).has_value());
}

}  // namespace
