// The intrusive list: walks, unlinking, and the consistency checks that stop the program.
#include "engine/KList.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A listable element that carries a value, so the order of a walk can be compared as a vector of
// ints. Its KObjectListable base holds the links the list threads through it.
struct Item : KObjectListable
{
    explicit Item(int v) : value(v) {}
    int value;
};

// Collects the values from head to tail and stops when GetNext returns null past the tail. An
// empty list gives an empty vector.
std::vector<int> Forward(const KList<Item>& list)
{
    std::vector<int> out;
    for (Item* i = list.GetHead(); i; i = list.GetNext(i))
        out.push_back(i->value);
    return out;
}

// Collects the values from tail to head through GetPrevious, so a correct list gives the reverse
// of Forward.
std::vector<int> Backward(const KList<Item>& list)
{
    std::vector<int> out;
    for (Item* i = list.GetTail(); i; i = list.GetPrevious(i))
        out.push_back(i->value);
    return out;
}

// The report names the module and the line of the failed check.
std::string Report(const char* module, int line)
{
    // EXPECT_EXIT searches the dying process's error output for this text, tabs and CR-LF pairs
    // included.
    return std::string("Module:\t") + module + "\r\nLine:\t" + std::to_string(line) + "\r\n";
}
} // namespace

TEST(KList, EmptyListHasNoElements)
{
    KList<Item> list;
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(KList, WalksForwardInOrderOfAddingAndBackwardReversed)
{
    Item a(1), b(2), c(3);
    KList<Item> list;
    list.AddToTail(&a);
    list.AddToTail(&b);
    list.AddToTail(&c);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Backward(list), (std::vector<int>{3, 2, 1}));
    // Removing the middle element must relink both of its neighbours: a points on to c, and c
    // points back to a.
    list.Remove(&b);
    EXPECT_EQ(Forward(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(Backward(list), (std::vector<int>{3, 1}));
    // Removing both ends empties the list, so no head is left.
    list.Remove(&a);
    list.Remove(&c);
    EXPECT_EQ(list.GetHead(), nullptr);
}

TEST(KList, SingleElementHasNoNeighboursAndCanBeAddedAgainAfterRemoval)
{
    Item a(1);
    KList<Item> list;
    list.AddToTail(&a);
    EXPECT_EQ(list.GetNext(&a), nullptr);
    EXPECT_EQ(list.GetPrevious(&a), nullptr);
    list.Remove(&a);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHead(), nullptr);
    // Its links are clear again, so it can join another list.
    KList<Item> other;
    other.AddToTail(&a);
    EXPECT_EQ(other.GetHead(), &a);
    other.Remove(&a);
}

TEST(KList, DestroyingAListUnlinksButKeepsItsElements)
{
    Item a(1), b(2);
    {
        // The list is destroyed at the end of this block while a and b outlive it, so its
        // destructor has to unlink both.
        KList<Item> list;
        list.AddToTail(&a);
        list.AddToTail(&b);
    }
    // Both are in no list now: a new list takes them, and destroying them passes check 24.
    KList<Item> again;
    again.AddToTail(&a);
    again.AddToTail(&b);
    EXPECT_EQ(Forward(again), (std::vector<int>{1, 2}));
    again.Remove(&a);
    again.Remove(&b);
}

using KListDeathTest = ::testing::Test;

TEST_F(KListDeathTest, BrokenLinksStopTheProgramAtTheirCheck)
{
    // The threadsafe style runs the test binary again to reach each death statement, so each of
    // the three blocks below dies in a fresh process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Adding an element that is already in the list stops the process with exit code 1 and a
    // report that names a check in KList.h.
    EXPECT_EXIT(
        {
            Item a(1);
            KList<Item> list;
            list.AddToTail(&a);
            list.AddToTail(&a);
        },
        ::testing::ExitedWithCode(1), Report("KList.h", 93));
    // Removing an element that was never added fails a different check in KList.h.
    EXPECT_EXIT(
        {
            Item a(1);
            KList<Item> list;
            list.Remove(&a);
        },
        ::testing::ExitedWithCode(1), Report("KList.h", 187));
    // Deleting an element while it is still linked trips the check in KObjectListable.h as the
    // element is destroyed.
    EXPECT_EXIT(
        {
            auto* a = new Item(1);
            KList<Item> list;
            list.AddToTail(a);
            delete a;
        },
        ::testing::ExitedWithCode(1), Report("KObjectListable.h", 24));
}

TEST_F(KListDeathTest, AssertionReportCarriesAStackTrace)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected text is a regular expression: 0x[0-9a-f]+ accepts any frame address, and the
    // pattern stops at the start of the second frame.
    EXPECT_EXIT(
        {
            Item a(1);
            KList<Item> list;
            list.Remove(&a);
        },
        ::testing::ExitedWithCode(1),
        "Assertion failed in Gravolith version 1.0.\r\nPlease contact support with this information.\r\n\r\n"
        "Module:\tKList.h\r\nLine:\t187\r\n\r\nStack trace:\r\n00: test_engine at 0x[0-9a-f]+\r\n01: test_engine at");
}
