#pragma once
// The C++20 coroutine names the routines use. The web build's C++ library (libc++ 13) still keeps
// them in <experimental/coroutine>; every other toolchain has <coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
