# Sourced by the benchmark scripts. configure_if_missing TOP BUILD PROGRAM... configures BUILD
# from the sources in TOP as an optimised build with the benchmarks and without the tests when
# one of the PROGRAMs the script runs is missing there; the script then builds what it runs.
configure_if_missing() {
  configure_top=$1
  configure_build=$2
  shift 2
  for configure_program in "$@"; do
    if [ ! -x "$configure_program" ]; then
      cmake -S "$configure_top" -B "$configure_build" -G Ninja -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_BENCH=ON \
        -DQM_BUILD_TESTS=OFF >&2
      return
    fi
  done
}
