#pragma once
// A test that needs a user without root's rights (a folder made read-only,
// which root writes all the same) runs as one where the tests run as root, as
// they do in CI:
//
//   TEST(Suite, Name) {
//     if (rerunUnprivileged()) return;
//     … the test as any other user runs it …
//   }
//
// As root, the call runs this one test again in a child process of the same
// test program under an unprivileged user (setpriv: uid and gid 65534, no
// supplementary groups), from a copy of the program where that user cannot
// reach it in place, and returns true: the child's failure, or a child that
// did not run the test to its end (skipped, filtered out, crashed), is this
// test's failure. As any other user, the child included, it returns false and
// the test runs here.

bool rerunUnprivileged();
