module Walk : 
Input:
go,
stop
;
Output:
lit
;
automaton
state: state0 geometry: <3.0,3.0> 1.0; 
state: state1 geometry: <9.0,3.0> 1.0; 

transition:
state0  []  strong-> state1 geometry: <6.5,3.5>; 
initial  []  strong-> state0 geometry: <2.5,3.5>; 
end

