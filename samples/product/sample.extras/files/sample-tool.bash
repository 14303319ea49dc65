# completion of the sample tool
complete -f sample-tool
