# cmake -DCLI=... -DOUT=... -P MakeDocs.cmake: the manual pages and shell completions that
# sorvane-cli makes from its flag table, the pages also compressed without a time stamp.
file(MAKE_DIRECTORY ${OUT}/bash ${OUT}/zsh ${OUT}/fish)
foreach(job "--man;sorvane;sorvane.1" "--man;sorvane-cli;sorvane-cli.1" "--completion;bash;bash/sorvane-cli"
        "--completion;zsh;zsh/_sorvane-cli" "--completion;fish;fish/sorvane-cli.fish")
    list(GET job 0 option)
    list(GET job 1 name)
    list(GET job 2 file)
    execute_process(COMMAND ${CLI} ${option} ${name} OUTPUT_FILE ${OUT}/${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
foreach(page sorvane.1 sorvane-cli.1)
    execute_process(COMMAND gzip -9nc ${page} OUTPUT_FILE ${OUT}/${page}.gz WORKING_DIRECTORY ${OUT}
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
