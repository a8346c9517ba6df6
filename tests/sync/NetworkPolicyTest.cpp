/*
 * Checks NetworkPolicy::allowsSync once per medium, building each policy from a lambda that
 * returns that row's medium and comparing the answer with the row's expected value.
 */
#include "QuillTest.h"

#include "sync/NetworkPolicy.h"

#include <QTest>

// Registers the enum with the meta-type system so that QTest data columns can hold it.
Q_DECLARE_METATYPE(NetworkPolicy::Medium)

// Which networks the sync may use; unknown (no network information backend) counts as allowed.
class NetworkPolicyTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Runs before every test function, so any warning or critical that is not expected fails it.
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void allowsWiFiAndWiredOnly_data() {
    QTest::addColumn<NetworkPolicy::Medium>("medium");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("Wi-Fi") << NetworkPolicy::Medium::WiFi << true;
    QTest::newRow("wired") << NetworkPolicy::Medium::Ethernet << true;
    QTest::newRow("unknown") << NetworkPolicy::Medium::Unknown << true;
    QTest::newRow("mobile") << NetworkPolicy::Medium::Mobile << false;
    QTest::newRow("metered") << NetworkPolicy::Medium::Metered << false;
    QTest::newRow("offline") << NetworkPolicy::Medium::Offline << false;
  }
  void allowsWiFiAndWiredOnly() {
    QFETCH(NetworkPolicy::Medium, medium);
    QFETCH(bool, allowed);
    QCOMPARE(NetworkPolicy([medium] { return medium; }).allowsSync(), allowed);
  }
};

QUILL_TEST(NetworkPolicyTest)
#include "NetworkPolicyTest.moc"
