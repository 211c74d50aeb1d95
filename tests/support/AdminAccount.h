// The administrator account and workspace of the stand-in server the tests
// start (its defaults), for every test that logs in as administrator.
#ifndef VTX_TESTS_SUPPORT_ADMINACCOUNT_H
#define VTX_TESTS_SUPPORT_ADMINACCOUNT_H

namespace vtxtest {

inline constexpr char kAdminUser[] = "root";
inline constexpr char kAdminPassword[] = "tern509";
inline constexpr char kWorkspace[] = "Default";

}  // namespace vtxtest

#endif
