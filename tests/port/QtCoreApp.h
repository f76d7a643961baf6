#pragma once
// QSerialPort expects the application object that the program has: one for the whole test run.

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace vortan {

class QtCoreApp : public ::testing::Environment {
  public:
    void SetUp() override { App = std::make_unique<QCoreApplication>(Argc, Argv); }
    void TearDown() override { App.reset(); }

  private:
    int Argc = 1;
    char Name[16] = "port_tests";
    char* Argv[2] = {Name, nullptr};
    std::unique_ptr<QCoreApplication> App;
};

inline const auto* const QtCoreAppEnv = ::testing::AddGlobalTestEnvironment(new QtCoreApp);

} // namespace vortan
