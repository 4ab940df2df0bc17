// The small real devices of InstallRealDevices, declared here for their tests.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.h"

namespace platform {

// Local time of the system clock; milliseconds on the steady clock.
class SystemClock : public Clock {
  public:
    core::CivilTime Now() override;
    int MillisecondsIntoSecond() override;
    int64_t Milliseconds() override;
};

// The terminal has no speaker: each tune rings its bell once.
class BellSpeaker : public Speaker {
  public:
    void Tune(int number) override;
};

// "lpt1:" spools to the destination ORVANE_PRINTER names: a file that the bytes are
// appended to, "|command" whose input they are piped into (one command per job), or
// "pdf:folder" where each job becomes a PDF file named after the job and the time it
// started. Without the setting: the file "lpt1.prn" in the working directory.
class SpoolPrinter : public Printer {
  public:
    ~SpoolPrinter() override;
    bool Ready() override;
    bool Write(std::string_view bytes) override;
    bool EndJob() override;
    void NameJob(std::string_view name) override;

  private:
    bool StartJob();
    bool EndPdfJob();
    FILE* job_ = nullptr;
    bool pipe_ = false;
    bool pipeFailed_ = false;  // the last piped job could not be delivered
    // A PDF job is held until its end, when it is laid out in pages.
    bool pdfJob_ = false;
    std::string pdfFolder_;
    std::string pdfBytes_;
    core::CivilTime pdfStart_;
    std::string jobName_;
};

// "com1:" and "com2:" on the devices ORVANE_COM1 and ORVANE_COM2 name (/dev/ttyS0,
// /dev/ttyS1): raw, 8 data bits, no parity, 9600 baud; a path that is no terminal
// is simply written to.
class TtySerialPort : public SerialPort {
  public:
    ~TtySerialPort() override;
    bool Open(int port) override;
    bool Write(std::string_view bytes) override;
    void Close() override;

  private:
    int fd_ = -1;
};

// Free memory from /proc/meminfo (ORVANE_FREE_MEMORY overrides it); the sibling
// programs live in the folder of the running one.
class LinuxMachine : public Machine {
  public:
    int64_t FreeMemory() override;
    bool ProgramExists(std::string_view name) override;
    bool StartProgram(std::string_view name, const std::vector<std::string>& args) override;
};

}  // namespace platform
