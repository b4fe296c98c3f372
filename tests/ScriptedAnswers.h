#pragma once

#include <gtest/gtest.h>

#include <deque>

// The next answer a test scripted for a question; when none is left, the
// question was not expected: the test fails and gets `none`.
template <typename T>
T NextAnswer(std::deque<T>& answers, T none) {
  if (answers.empty()) {
    ADD_FAILURE() << "unexpected question";
    return none;
  }
  const T answer = answers.front();
  answers.pop_front();
  return answer;
}
