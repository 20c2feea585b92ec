skylark_test_program(core_tests engine/core skylark_core)
