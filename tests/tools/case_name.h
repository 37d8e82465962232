#pragma once
// Readable names for the rows of a parameterised test: the row's `name` with every
// character that a test name cannot hold turned into '_'.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace tobrin::testing {

template <typename Row>
std::string caseName(const ::testing::TestParamInfo<Row>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace tobrin::testing
