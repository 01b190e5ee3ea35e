// Driving side built on IOsharemem_server (see driver_loop.h).

#include "IOsharemem.h"
#include "driver_loop.h"

namespace {

// Hands each call of the driver loop to an IOsharemem_server held by value, so the server's
// lifetime is that of this object. The semantics of clocks, values and ending the link are the
// server's own.
class server_link : public driver_link {
 public:
  server_link(std::list<std::string>& inputs, std::list<std::string>& outputs)
      : server_(inputs, outputs) {}
  int ident() override { return server_.memory_ident(); }
  void set_input(int i, int value) override { server_.setreset_input(i, value); }
  void go() override { server_.inputs_go(); }
  int64_t outputs_clock() override { return server_.get_outputs_clock(); }
  int output(int j) override { return server_.output_value(j); }
  void terminate() override { server_.sharing_terminate(); }

 private:
  IOsharemem_server server_;
};

driver_link* make_link(std::list<std::string>& inputs, std::list<std::string>& outputs)
{
    // The caller owns the result: run_driver puts it in a unique_ptr.
    return new server_link(inputs, outputs);
}

}  // namespace

int main(int argc, char** argv) { return run_driver(argc, argv, make_link); }
