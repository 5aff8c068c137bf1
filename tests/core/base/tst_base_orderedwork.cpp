// Work spread over threads and handed back in order: every item once, in its place,
// however the items finish.

#include "core/base/OrderedWork.h"

#include <QtTest>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

class TestOrderedWork : public QObject
{
    Q_OBJECT
private slots:
    void inOrder_data();
    void inOrder();
    void runsAtOnce();
};

void TestOrderedWork::inOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("threads");
    QTest::newRow("nothing") << 0 << 2;
    QTest::newRow("one item, many threads") << 1 << 8;
    QTest::newRow("one thread") << 7 << 1;
    QTest::newRow("more threads than items") << 3 << 8;
    QTest::newRow("one per core") << 40 << 0;
    QTest::newRow("four threads") << 40 << 4;
}

void TestOrderedWork::inOrder()
{
    QFETCH(int, count);
    QFETCH(int, threads);
    QList<int> taken;
    std::mutex m;
    std::multiset<int> worked;
    // ForEachInOrder gets the item count, the thread count, a worker that returns each item's
    // result and a taker that receives index and result. The sleep of (count - i) * 300 µs makes
    // item 0 the slowest: with 40 items it waits 12 ms while item 39 waits 0.3 ms. So in-order
    // hand-back cannot come from the order in which items finish.
    ForEachInOrder(
        count, threads,
        [&](int i) {
            // Later items finish first.
            std::this_thread::sleep_for(std::chrono::microseconds((count - i) * 300));
            // Workers on different threads insert into the same multiset, so the insert is guarded
            // by the mutex.
            const std::lock_guard<std::mutex> g(m);
            worked.insert(i);
            return QString::number(i * i);
        },
        [&](int i, QString r) {
            QCOMPARE(r, QString::number(i * i));
            taken << i;
        });
    // The multiset size catches a missing or an extra worker call. The size of the distinct set
    // catches an index that was worked twice in place of another.
    QCOMPARE(int(worked.size()), count);
    QCOMPARE(int(std::set<int>(worked.begin(), worked.end()).size()), count);
    QList<int> want;
    for (int i = 0; i < count; ++i)
        want << i;
    // The taker must have seen 0, 1, …, count-1 exactly in that order. With 0 items, both lists
    // are empty and the taker is never called.
    QCOMPARE(taken, want);
}

// If the two items ran one after the other, the first would spin for the full 10 s and return 1.
// The check on seen would then fail, and it would not hang.
void TestOrderedWork::runsAtOnce()
{
    // Two items that each wait for the other to start can only finish side by side.
    std::atomic<int> started{0};
    std::set<std::thread::id> ids;
    std::mutex m;
    int taken = 0;
    ForEachInOrder(
        2, 2,
        [&](int) {
            ++started;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (started.load() < 2 && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            const std::lock_guard<std::mutex> g(m);
            ids.insert(std::this_thread::get_id());
            return started.load();
        },
        [&](int, int seen) {
            QCOMPARE(seen, 2);
            ++taken;
        });
    QCOMPARE(taken, 2);
    // Two distinct thread ids, neither of them the test's own, show that both items ran on
    // separate worker threads and not on the caller's.
    QCOMPARE(int(ids.size()), 2);
    QVERIFY(!ids.count(std::this_thread::get_id()));
}

QTEST_APPLESS_MAIN(TestOrderedWork)
#include "tst_base_orderedwork.moc"
